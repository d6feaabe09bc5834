#include "windows/JKLaunch.h"

#include "services/ProcessLauncher.h"
#include "app/Program.h"
#include "core/Preferences.h"
#include "core/Texts.h"
#include "windows/MainWindow.h"
#include "services/Status.h"
#include "windows/frmCog.h"
#include "windows/frmMain.h"
#include "windows/mdiMain.h"

#include <QFileInfo>

namespace {

void saveFrameCogs(mdiMain& frame, Preferences::FrameJKSave choice)
{
    if (frame.GetNumChildren() <= 0)
        return;
    if (choice == Preferences::FrameJKSave::Current) {
        if (frmCog* cog = frame.activeCog())
            cog->ExternalSave();
    } else if (choice == Preferences::FrameJKSave::All) {
        const auto cogs = frame.cogWindows();
        for (frmCog* cog : cogs)
            cog->ExternalSave();
    }
}

}

void launchJK(MainWindow& window)
{
    Program& program = window.program();
    const Preferences& preferences = program.preferences();
    const QString jk = preferences.jk();
    if (jk.isEmpty()) {
        program.status().ShowStatus(Texts::JKUnknown);
        return;
    }
    if (!QFileInfo(jk).isFile())
        program.status().ShowError(Texts::ErrLoadingJK);

    // From here on a failed save or start is not reported: the game is started regardless.
    if (auto* frame = qobject_cast<mdiMain*>(&window))
        saveFrameCogs(*frame, preferences.mdiJKSave());
    else if (auto* classic = qobject_cast<frmMain*>(&window);
             classic && preferences.classicJKSave() == Preferences::ClassicJKSave::Save)
        classic->Save();
    // The game loads its data relative to its own folder.
    program.launcher().start(jk, {}, QFileInfo(jk).absolutePath());
}
