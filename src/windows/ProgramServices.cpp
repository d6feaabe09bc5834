#include "windows/ProgramServices.h"

#include <QCoreApplication>

ProgramServices::ProgramServices(Prompter& prompter, ProcessLauncher& launcher)
    : prompter_(prompter)
    , launcher_(launcher)
    , recovery_([this](const QString& message) { status_.ShowStatus(message); })
{
    SettingsStore::setFailureReporter([this](const QString& message) { status_.ShowStatus(message); });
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
