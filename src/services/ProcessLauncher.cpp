/*
 * Starts a program detached in the given folder; an empty program name fails at once without
 * trying.
 */
#include "services/ProcessLauncher.h"

#include <QProcess>

bool DetachedLauncher::start(const QString& program, const QStringList& arguments, const QString& folder)
{
    if (program.isEmpty())
        return false;
    return QProcess::startDetached(program, arguments, folder);
}
