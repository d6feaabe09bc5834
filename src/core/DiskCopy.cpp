#include "core/DiskCopy.h"

#include "core/CogFile.h"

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

// Two seeded hashes of the bytes: the digest only tells one content of a file from another within
// this run, and a cryptographic hash would cost a 50 MB cog 300 ms on every load and save.
QByteArray DiskCopy::digestOf(const QByteArray& bytes)
{
    const size_t halves[] = {qHashBits(bytes.constData(), size_t(bytes.size()), 0x9e3779b97f4a7c15u),
        qHashBits(bytes.constData(), size_t(bytes.size()), 0xc2b2ae3d27d4eb4fu)};
    return QByteArray(reinterpret_cast<const char*>(halves), sizeof halves);
}

void DiskCopy::remember(const QString& path, const QByteArray& bytes)
{
    path_ = path;
    known_ = digestOf(bytes);
    keptAgainst_.clear();
    stamp_ = stampOf(path);
}

void DiskCopy::rememberAsFound(const QString& path)
{
    const CogFile::ReadResult read = CogFile::readBytes(path);
    remember(path, read.bytes);
    if (!read.ok())
        known_.clear();
}

void DiskCopy::forget()
{
    *this = DiskCopy();
}

DiskCopy::Look DiskCopy::look()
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
    CogFile::ReadResult read = CogFile::readBytes(path_);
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

void DiskCopy::keepAgainst(const Look& look)
{
    keptAgainst_ = digestOf(look.bytes);
    stamp_ = stampOf(path_);
}
