#pragma once

#include "document/CogText.h"

#include <optional>

// Reading and writing whole cog files.
namespace CogFile {

// The whole file, or nothing when it cannot be read (missing, a folder, no permission).
std::optional<QByteArray> readBytes(const QString& path);
std::optional<CogText> read(const QString& path);

// Replaces the file only once the new content is completely written, so a failed write (a full
// disk, a read-only folder) leaves the old file whole. false on any failure.
bool write(const QString& path, const QByteArray& bytes);

bool exists(const QString& path);

}
