// A running instance for the test of instances sharing the settings store: a Classic window that
// adds recent files through its own AddRecent, writing the store after each as the running
// program does a moment after each.
//   recent_adder <settings folder> <name prefix> <count>
// Prints "ready" once loaded and starts adding when a line arrives on its standard input.
#include "core/SettingsStore.h"
#include "services/ProcessLauncher.h"
#include "services/Prompter.h"
#include "windows/ProgramServices.h"
#include "windows/frmMain.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 4)
        return 2;
    QApplication application(argc, argv);
    SettingsStore::setLocation(QString::fromLocal8Bit(argv[1]));
    const QString prefix = QString::fromLocal8Bit(argv[2]);
    const int count = QByteArray(argv[3]).toInt();

    DialogPrompter prompter;
    DetachedLauncher launcher;
    ProgramServices program(prompter, launcher);
    auto* window = new frmMain(program);
    std::printf("ready\n");
    std::fflush(stdout);
    char line[16];
    if (!std::fgets(line, sizeof line, stdin))
        return 3;
    for (int i = 0; i < count; ++i) {
        window->AddRecent(prefix + QString::number(i));
        if (!SettingsStore::flush())
            return 4;
    }
    delete window;
    return 0;
}
