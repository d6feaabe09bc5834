#include "core/DiskCopy.h"

#include "core/CogFile.h"

#include <QCryptographicHash>
#include <QFileInfo>

DiskCopy::Stamp DiskCopy::stampOf(const QString& path)
{
    QFileInfo info(path);
    info.setCaching(false);
    if (!info.exists())
        return {};
    return {true, info.size(), info.lastModified(), info.metadataChangeTime()};
}

QByteArray DiskCopy::digestOf(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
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
