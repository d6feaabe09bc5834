#pragma once

#include <QByteArray>
#include <QString>

class CogDocument;
class ProgramServices;

// Hands the cog to Parsec: writes it to the hand-over file "Parsec.cog" exactly as a
// saved cog is written and starts Parsec on that file, without waiting for it.
void launchParsec(ProgramServices& program, const CogDocument* document);

namespace ParsecHandOver {

inline const QString FileName = QStringLiteral("Parsec.cog");

// Writes bytes to "Parsec.cog" in a private folder of the user's (mode 0600, never through a
// link planted at the name, since another user must not make the program write elsewhere); the
// full path of the file written, or "" when it could not be written.
QString write(const QByteArray& bytes, const QString& folder);

}
