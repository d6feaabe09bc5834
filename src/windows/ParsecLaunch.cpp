/*
 * Hands the current cog to the Parsec program named in the preferences. It encodes the cog, writes
 * the bytes to the hand-over file in the runtime private folder, and starts Parsec with that
 * file's path as its one argument. Every failure shows the error and stops; success shows which
 * program was started.
 */
#include "windows/ParsecLaunch.h"

#include "core/Preferences.h"
#include "core/PrivateFolder.h"
#include "core/ProgramFile.h"
#include "core/Texts.h"
#include "editor/CogDocument.h"
#include "services/ProcessLauncher.h"
#include "services/Status.h"
#include "windows/ProgramServices.h"

#include <QFileInfo>

namespace ParsecHandOver {

QString write(const QByteArray& bytes, const QString& folder)
{
    // An empty folder yields "" instead of a path at the root, "/Parsec.cog".
    if (folder.isEmpty())
        return QString();
    const QString path = folder + QLatin1Char('/') + FileName;
    return PrivateFolder::writeFile(path, bytes) ? path : QString();
}

}

void launchParsec(ProgramServices& program, const CogDocument* document)
{
    Status& status = program.status();
    if (!document || document->isEmpty()) {
        status.ShowStatus(Texts::NoCog);
        return;
    }
    const QString parsec = program.preferences().get(Pref::Parsec);
    // There is no return here, so an unsavable character is still reported. The missing path only
    // stops the launch further down.
    if (parsec.isEmpty())
        status.ShowStatus(Texts::ParsecUnknown);

    const EncodedCog content = document->encoded();
    if (!content.ok()) {
        // The line and character that cannot be saved are shown before the general error.
        status.ShowStatus(Texts::unsavableCharacter(content.badLine, content.badCharacter));
        status.ShowError(Texts::ErrLoadingParsec);
        return;
    }
    const QString handOver = ParsecHandOver::write(content.bytes, PrivateFolder::runtime());
    // Either failure gives the same error: the file could not be written, or no Parsec is set.
    if (handOver.isEmpty() || parsec.isEmpty()) {
        status.ShowError(Texts::ErrLoadingParsec);
        return;
    }
    // Arguments go to Parsec apart from the program, so a path with blanks needs no quotes.
    if (!program.launcher().start(parsec, {handOver}, QFileInfo(parsec).absolutePath())) {
        status.ShowError(Texts::ErrLoadingParsec);
        // Last, so that the status bar ends on the reason.
        status.ShowStatus(ProgramFile::whyNotStarted(parsec));
        return;
    }
    // Shown only after start reports success; the launcher does not wait for Parsec.
    status.ShowStatus(Texts::programStarted(parsec));
}
