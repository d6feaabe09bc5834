#include "core/DiskCopy.h"

#include "core/CogFile.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QHash>

DiskCopy::Stamp DiskCopy::stampOf(const QString& path)
{
    QFileInfo info(path);
    info.setCaching(false);
    if (!info.exists())
        return {};
    return {true, info.size(), info.lastModified(), info.metadataChangeTime()};
}

// Two seeded hashes of the bytes: a cryptographic hash would cost a 50 MB cog 300 ms on every load
// and save. The toolkit mixes a seed of its own into them, so this digest only tells one content of
// a file from another within this run.
QByteArray DiskCopy::digestOf(const QByteArray& bytes)
{
    const size_t halves[] = {qHashBits(bytes.constData(), size_t(bytes.size()), 0x9e3779b97f4a7c15u),
        qHashBits(bytes.constData(), size_t(bytes.size()), 0xc2b2ae3d27d4eb4fu)};
    return QByteArray(reinterpret_cast<const char*>(halves), sizeof halves);
}

QByteArray DiskCopy::lastingDigestOf(const QByteArray& bytes)
{
    if (bytes.size() > LastingDigestLimit)
        return {};
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

void DiskCopy::remember(const QString& path, const QByteArray& bytes)
{
    path_ = path;
    known_ = digestOf(bytes);
    lasting_ = lastingDigestOf(bytes);
    keptAgainst_.clear();
    stamp_ = stampOf(path);
}

void DiskCopy::rememberAsFound(const QString& path)
{
    const CogFile::ReadResult read = CogFile::readBytes(path);
    remember(path, read.bytes);
    if (!read.ok()) {
        known_.clear();
        lasting_.clear();
    }
}

void DiskCopy::forget()
{
    *this = DiskCopy();
}

DiskCopy::Look DiskCopy::look(qint64 readLimit)
{
    if (path_.isEmpty())
        return {};
    const Stamp now = stampOf(path_);
    if (now == stamp_)
        return {};
    if (!now.exists) {
        stamp_ = now;
        return {Change::Gone, {}};
    }
    if (const auto size = CogFile::regularFileSize(path_); size && *size > readLimit)
        return {Change::Changed, {}, *size};
    CogFile::ReadResult read = CogFile::readBytes(path_, readLimit);
    if (!read.ok()) {
        stamp_ = now;
        return {Change::Unreadable, {}};
    }
    const QByteArray digest = digestOf(read.bytes);
    if (digest == known_ || digest == keptAgainst_) {
        stamp_ = now;
        return {};
    }
    // The stamp stays: the change is told again until the cog takes it or keeps its text.
    return {Change::Changed, std::move(read.bytes)};
}

DiskCopy::Version DiskCopy::version() const
{
    return {stamp_.exists, stamp_.size, stamp_.exists ? stamp_.modified.toMSecsSinceEpoch() : 0, lasting_};
}

DiskCopy::Since DiskCopy::since(const QString& path, const Version& version)
{
    const Stamp now = stampOf(path);
    if (!now.exists)
        return version.exists ? Since::Gone : Since::Same;
    const auto size = CogFile::regularFileSize(path);
    if (!size)
        return Since::Unreadable;
    if (!version.exists || *size != version.size)
        return Since::Changed;
    if (now.modified.toMSecsSinceEpoch() == version.modifiedMs)
        return Since::Same;
    if (version.digest.isEmpty())
        return Since::Changed;
    const CogFile::ReadResult read = CogFile::readBytes(path, LastingDigestLimit);
    switch (read.failure) {
    case CogFile::ReadFailure::None: break;
    case CogFile::ReadFailure::Unreadable:
    case CogFile::ReadFailure::NotRegularFile: return Since::Unreadable;
    case CogFile::ReadFailure::TooLarge:
    case CogFile::ReadFailure::OutOfMemory: return Since::Changed;
    }
    // The bytes decide, not the time: a copy that only touched the file changed nothing.
    return lastingDigestOf(read.bytes) == version.digest ? Since::Same : Since::Changed;
}

void DiskCopy::keepAgainst(const Look& look)
{
    // A file too large to read is kept against by its stamp alone.
    keptAgainst_ = look.tooLargeToRead > 0 ? QByteArray() : digestOf(look.bytes);
    lasting_ = look.tooLargeToRead > 0 ? QByteArray() : lastingDigestOf(look.bytes);
    stamp_ = stampOf(path_);
}
