/*
 * Hands the active cog to Parsec through a file. The cog's encoded bytes go to the hand-over file
 * in the first folder that takes it, and Parsec is started on that file's path, with Parsec's own
 * folder as the working folder.
 */
#include "tools/ParsecLaunch.h"

#include "app/ProcessLauncher.h"
#include "app/Program.h"
#include "app/SettingsStore.h"
#include "app/Texts.h"
#include "document/CogDocument.h"
#include "document/CogFile.h"
#include "windows/MainWindow.h"
#include "windows/Status.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace ParsecHandOver {

QStringList folders()
{
    return {QCoreApplication::applicationDirPath(), QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)};
}

QString write(const QByteArray& bytes, const QStringList& folders)
{
    for (const QString& folder : folders) {
        // An empty entry, or a folder that cannot be made, is passed over and the next one is
        // tried.
        if (folder.isEmpty() || !QDir().mkpath(folder))
            continue;
        const QString path = QDir(folder).absoluteFilePath(FileName);
        if (CogFile::write(path, bytes))
            return path;
    }
    return QString();
}

}

void launchParsec(MainWindow& window)
{
    Program& program = window.program();
    Status& status = program.status();
    const CogDocument* document = window.activeDocument();
    if (!document || document->isEmpty()) {
        status.ShowStatus(Texts::NoCog);
        return;
    }
    const QString parsec = program.settings().GetMisc(Key::Parsec);
    // An unknown Parsec path is reported, but the cog is still written; the start below then ends
    // in ErrLoadingParsec.
    if (parsec.isEmpty())
        status.ShowStatus(Texts::ParsecUnknown);

    const EncodedCog content = document->encoded();
    // A cog that cannot be encoded is not handed over; badLine names the line at fault in the
    // status.
    if (!content.ok()) {
        status.ShowStatus(Texts::unsavableCharacter(content.badLine));
        status.ShowError(Texts::ErrLoadingParsec);
        return;
    }
    const QString handOver = ParsecHandOver::write(content.bytes, ParsecHandOver::folders());
    // Arguments go to Parsec apart from the program, so a path with blanks needs no quotes.
    if (handOver.isEmpty() || parsec.isEmpty()
        || !program.launcher().start(parsec, {handOver}, QFileInfo(parsec).absolutePath()))
        status.ShowError(Texts::ErrLoadingParsec);
}
