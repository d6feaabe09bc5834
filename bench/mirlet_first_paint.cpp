// The editor as it starts for a user (the same entry as the real program), ended after the first
// paint of its main window, so that its start-up can be measured against the floors.
#include "FirstPaint.h"

#include "app/Program.h"
#include "core/CommandLine.h"
#include "services/ProcessLauncher.h"
#include "services/Prompter.h"
#include "windows/MainWindow.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mirlet2"));
    DialogPrompter prompter;
    DetachedLauncher launcher;
    Program program(prompter, launcher);
    const Program::Started started = program.Main(CommandLine::join(QApplication::arguments().mid(1)));
    if (!started.window)
        return started.exitCode;
    QuitAfterFirstPaint quit(*started.window);
    return QApplication::exec();
}
