#include "windows/ProgramServices.h"

#include <QCoreApplication>

ProgramServices::ProgramServices(Prompter& prompter, ProcessLauncher& launcher, const Timing& timing)
    : timing_(timing)
    , prompter_(prompter)
    , launcher_(launcher)
    , recovery_([this](const QString& message) { status_.ShowStatus(message); }, RecoveryFolder::defaultPath(),
          timing.recoveryPauseMs, timing.recoveryLongestWaitMs)
{
    SettingsStore::setFailureReporter([this](const QString& message) { status_.ShowStatus(message); });
    QCoreApplication::instance()->installEventFilter(&altChords_);
}

ProgramServices::~ProgramServices()
{
    SettingsStore::setFailureReporter({});
    // The main windows go first, with the tool windows they own, while the services they use exist.
    mainWindows_.deleteAll();
    SettingsStore::flush();
}

QString ProgramServices::ownExecutable()
{
    return QCoreApplication::applicationFilePath();
}
