#include "windows/JKLaunch.h"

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
    if (!QFileInfo(jk).isFile())
        program.status().ShowError(Texts::ErrLoadingJK);

    // From here on a failed save or start is not reported: the game is started regardless.
    saveFirst();
    // The game loads its data relative to its own folder.
    program.launcher().start(jk, {}, QFileInfo(jk).absolutePath());
}
