#include "cli/CheckRun.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char* argv[])
{
    // A closed standard input is reported, not read as an empty cog; /dev/null takes its number
    // meanwhile, so that no file opened later is taken for it.
    const bool inputOpen = ::fcntl(STDIN_FILENO, F_GETFD) != -1;
    if (!inputOpen) {
        const int placeholder = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (placeholder > STDIN_FILENO)
            ::close(placeholder);
    }
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("mirlet-check"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MIRLET_VERSION));
    QFile standardInput;
    if (inputOpen)
        standardInput.open(STDIN_FILENO, QIODevice::ReadOnly, QFileDevice::DontCloseHandle);
    QFile standardOutput;
    if (!standardOutput.open(STDOUT_FILENO, QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
        return CheckFailed;
    QTextStream err(stderr);
    const int status = runCheck(QCoreApplication::arguments(), standardInput, standardOutput, err);
    err.flush();
    return status;
}
