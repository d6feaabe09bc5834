#include "windows/JKLaunch.h"

#include "services/ProcessLauncher.h"
#include "app/Program.h"
#include "core/SettingsStore.h"
#include "core/Texts.h"
#include "windows/MainWindow.h"
#include "services/Status.h"
#include "windows/frmCog.h"
#include "windows/frmMain.h"
#include "windows/mdiMain.h"

#include <QFileInfo>

namespace {

void saveFrameCogs(mdiMain& frame, const QString& choice)
{
    if (frame.GetNumChildren() <= 0)
        return;
    if (choice == QLatin1String("Current")) {
        if (frmCog* cog = frame.activeCog())
            cog->ExternalSave();
    } else if (choice == QLatin1String("All")) {
        const auto cogs = frame.cogWindows();
        for (frmCog* cog : cogs)
            cog->ExternalSave();
    }
}

}

void launchJK(MainWindow& window)
{
    Program& program = window.program();
    const SettingsStore& settings = program.settings();
    const QString jk = settings.GetMisc(Key::JK);
    if (jk.isEmpty()) {
        program.status().ShowStatus(Texts::JKUnknown);
        return;
    }
    if (!QFileInfo(jk).isFile())
        program.status().ShowError(Texts::ErrLoadingJK);

    // From here on a failed save or start is not reported: the game is started regardless.
    if (auto* frame = qobject_cast<mdiMain*>(&window))
        saveFrameCogs(*frame, settings.GetMisc(Key::MDIJKSave));
    else if (auto* classic = qobject_cast<frmMain*>(&window);
             classic && settings.GetMisc(Key::ClassicJKSave) == QLatin1String("Save"))
        classic->Save();
    // The game loads its data relative to its own folder.
    program.launcher().start(jk, {}, QFileInfo(jk).absolutePath());
}
