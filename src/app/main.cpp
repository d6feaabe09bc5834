#include "app/EndGuard.h"
#include "app/Program.h"
#include "core/CommandLine.h"
#include "services/ProcessLauncher.h"
#include "services/Prompter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>

#include <cstdio>
#include <cstring>

namespace {

// "--help" and "--version" are answered only when they are the whole command line: any other
// command line is the path of a cog.
bool answeredOption(int argc, char* argv[])
{
    if (argc != 2)
        return false;
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("mirlet %s\n", MIRLET_VERSION);
        return true;
    }
    if (std::strcmp(argv[1], "--help") == 0) {
        std::printf("Usage: mirlet [file.cog]\n"
                    "Edits the cog scripts of Jedi Knight. The whole command line is the path of a cog to open;\n"
                    "when it names no file but its words do, each word is a cog to open.\n"
                    "\n"
                    "  --help     show this text and exit\n"
                    "  --version  show the version and exit\n"
                    "\n"
                    "Settings: $XDG_CONFIG_HOME/Mirlet2.ini (normally ~/.config/Mirlet2.ini).\n");
        return true;
    }
    return false;
}

}

int main(int argc, char* argv[])
{
    if (answeredOption(argc, argv))
        return 0;
    // The whole command line names cogs: the toolkit sees none of it, or it would take options
    // such as -style or -platform for its own.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QFile::decodeName(argv[i]));
    int toolkitArgc = 1;
    QApplication application(toolkitArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Mirlet2"));
    // Every window carries the program's icon and the id of its desktop entry, so that docks and
    // task bars show and group them as one program. The icon is the one installed for the icon
    // theme, built in as pictures of a few sizes: looking it up in the theme reads the theme's
    // index files, and drawing the SVG loads a renderer, at every start.
    QIcon icon;
    for (const QFileInfo& picture : QDir(QStringLiteral(":/icon")).entryInfoList(QDir::Files))
        icon.addFile(picture.filePath());
    QApplication::setWindowIcon(icon);
    QGuiApplication::setDesktopFileName(QStringLiteral("mirlet"));
    DialogPrompter prompter;
    DetachedLauncher launcher;
    Program program(prompter, launcher);
    const Program::Started started = program.Main(CommandLine::cogPaths(arguments, QDir::currentPath()));
    if (!started.window)
        return started.exitCode;
    const EndGuard endGuard(program.recovery());
    return QApplication::exec();
}
