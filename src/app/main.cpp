#include "app/CommandLine.h"
#include "app/ProcessLauncher.h"
#include "app/Program.h"
#include "app/Prompter.h"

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
    return QApplication::exec();
}
