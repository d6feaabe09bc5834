#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class MainWindow;

// Hands the window's cog to Parsec: writes it to the hand-over file "Parsec.cog" exactly as a
// saved cog is written and starts Parsec on that file, without waiting for it.
void launchParsec(MainWindow& window);

namespace ParsecHandOver {

inline const QString FileName = QStringLiteral("Parsec.cog");

// Where the hand-over file may go, in order of preference: the program's own folder, then the
// program's per-user data folder (an installed program's folder is read-only).
QStringList folders();

// Writes bytes to "Parsec.cog" in the first of folders that takes it, making that folder when
// needed; the full path of the file written, or "" when no folder took it.
QString write(const QByteArray& bytes, const QStringList& folders);

}
