#include "windows/JKLaunch.h"

#include "core/ProgramFile.h"
#include "core/Texts.h"
#include "services/ProcessLauncher.h"
#include "services/Status.h"
#include "windows/ProgramServices.h"

#include <QFileInfo>

void launchJK(ProgramServices& program, const std::function<void()>& saveFirst)
{
    const QString jk = program.preferences().get(Pref::JK);
    if (jk.isEmpty()) {
        program.status().ShowStatus(Texts::JKUnknown);
        return;
    }
    const bool found = QFileInfo(jk).isFile();
    if (!found)
        program.status().ShowError(Texts::ErrLoadingJK);

    // From here on a failed save is not reported: the game is started regardless.
    saveFirst();
    // The game loads its data relative to its own folder.
    if (!program.launcher().start(jk, {}, QFileInfo(jk).absolutePath())) {
        // A file that is there but cannot be run gets the error the missing one got already.
        if (found)
            program.status().ShowError(Texts::ErrLoadingJK);
        program.status().ShowStatus(ProgramFile::whyNotStarted(jk));
        return;
    }
    program.status().ShowStatus(Texts::programStarted(jk));
}
