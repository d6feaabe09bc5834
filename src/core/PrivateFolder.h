#pragma once

#include <QByteArray>
#include <QString>

// Folders that only this user can reach, for what another local user must never read or plant:
// the single-instance socket and the file handed to Parsec.
namespace PrivateFolder {

// Makes `path` a folder of mode 0700 when it is missing. true when it is a real folder (not a
// link) owned by this user that no one else can write or enter.
bool ensure(const QString& path);

// The program's private runtime folder: "mirlet2" in the user's runtime folder when that is the
// user's own and closed to others, else "mirlet2-<uid>" in the shared temporary folder, made and
// checked as `ensure` does. "" when neither is safe.
QString runtime();

// Writes a file of mode 0600 in a private folder: a link planted at its name is never followed,
// and a file of another kind or owner is never written. false on any failure.
bool writeFile(const QString& path, const QByteArray& bytes);

}
