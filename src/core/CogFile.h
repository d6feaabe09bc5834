#pragma once

#include "core/CogText.h"
#include "core/FileReplace.h"

#include <optional>

// Reading and writing whole cog files.
namespace CogFile {

// A cog is kilobytes: a larger file than this is opened only when the user says so.
constexpr qint64 AskAboveBytes = 64 * 1024 * 1024;
// Beyond this no text box could hold the file.
constexpr qint64 MaxBytes = qint64(1) << 30;

enum class ReadFailure {
    None,
    Unreadable,     // missing, no permission, a read error
    NotRegularFile, // a folder, a FIFO, a device, a socket
    TooLarge,       // above the limit the caller gave
    OutOfMemory,
};

struct ReadResult {
    QByteArray bytes;
    ReadFailure failure = ReadFailure::None;
    bool ok() const { return failure == ReadFailure::None; }
};

// The whole file. Only a regular file is read: the file is opened without blocking (a FIFO with
// no writer would stall the program) and its type checked before anything is read.
ReadResult readBytes(const QString& path, qint64 limit = MaxBytes);
// The same for a file named by the bytes of its path on disk.
ReadResult readNativeBytes(const QByteArray& nativePath, qint64 limit = MaxBytes);
// The size of a regular file, or nothing for anything else.
std::optional<qint64> regularFileSize(const QString& path);
// The file as the text box holds it.
std::optional<BoxText> read(const QString& path);

// Writes the cog as FileReplace::write writes a file (keeping all but its bytes, never replacing
// a file the user may not write), after removing what earlier saves into its folder left when
// they were killed. A rewrite in place leaves the old bytes with `keeper` meanwhile. false on any
// failure.
bool write(const QString& path, const QByteArray& bytes, FileReplace::OldBytesKeeper* keeper = nullptr);

bool exists(const QString& path);

// The file a name typed to save a cog under means: a name without an extension gets ".cog" (the
// extension the Open dialog and Find in Files look for); one with any extension stays as typed.
QString withCogExtension(const QString& path);

}
