#include "cli/CheckRun.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("mirlet-check"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MIRLET_VERSION));
    QFile standardInput;
    if (!standardInput.open(stdin, QIODevice::ReadOnly))
        return CheckFailed;
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int status = runCheck(QCoreApplication::arguments(), standardInput, out, err);
    out.flush();
    err.flush();
    return status;
}
