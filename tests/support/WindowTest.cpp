/*
 * Reads the Message History, starts a main window on a program's services and opens files in it
 * without the dialog.
 */
#include "WindowTest.h"

#include "editor/CogRecovery.h"
#include "toolwindows/frmHistory.h"
#include "windows/Forms.h"
#include "windows/frmMain.h"

QStringList historyOf(ProgramServices& program)
{
    frmHistory* window = program.forms().loadedHistory();
    return window ? window->entries() : QStringList();
}

MainWindow* startMainWindow(ProgramServices& program, const QString& style)
{
    program.settings().SaveMiscNow(Pref::ViewStyle.key, style);
    // Recovery starts before the window is made, so the window starts with recovery already
    // running.
    program.recovery().start();
    MainWindow* window = nullptr;
    // Only exactly "Classic" gives the Classic window; "MDI" and any other text give the frame.
    if (style == QLatin1String("Classic"))
        window = new frmMain(program);
    else
        window = new mdiMain(program);
    window->show();
    return window;
}

CogDocument* openCog(MainWindow& window, const QString& path)
{
    QString file = path;
    window.OpenFile(file);
    return window.activeDocument();
}
