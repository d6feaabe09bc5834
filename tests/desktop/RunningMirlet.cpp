/*
 * Runs the program under test as a child process on a Desktop. Settings are written through
 * SettingsStore before start(), which builds the child's environment from the desktop's, points
 * its config home at the store's folder, adds whatever setEnvironment() gathered and then waits
 * for the first window. Window queries and closing go through the desktop by the child's pid, and
 * ending() reports how the child stopped.
 */
#include "RunningMirlet.h"

#include "Desktop.h"

#include "core/SettingsStore.h"

#include <QFileInfo>

RunningMirlet::RunningMirlet(const Desktop& desktop)
    : desktop_(desktop)
{
    // Standard error is kept apart so that ending() can read what the program said.
    process_.setProcessChannelMode(QProcess::SeparateChannels);
}

RunningMirlet::~RunningMirlet()
{
    // A program still running here is killed, not asked to close.
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

void RunningMirlet::set(const QString& key, const QString& value)
{
    set(SettingsStore::MiscSection, key, value);
}

void RunningMirlet::set(const QString& section, const QString& key, const QString& value)
{
    SettingsStore store;
    // A failed write ends the whole test run, as the scenario would start on other settings than
    // it set.
    if (!store.write(section, key, value))
        qFatal("cannot write the test's settings store");
}

QString RunningMirlet::setting(const QString& section, const QString& key) const
{
    return SettingsStore().get(section, key);
}

qulonglong RunningMirlet::start(const QStringList& arguments, const QString& firstTitle)
{
    QProcessEnvironment environment = desktop_.environment();
    // The child looks for its settings in the folder that holds the store's file, where set()
    // wrote them.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QFileInfo(SettingsStore::fileName()).absolutePath());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR")));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.qpa.*=false"));
    // Inserted last, so variables given to setEnvironment() override the ones above.
    environment.insert(environment_);
    process_.setProcessEnvironment(environment);
    process_.setWorkingDirectory(files_.folder());
    process_.start(QStringLiteral(MIRLET_EXECUTABLE), arguments);
    // 0 when the executable did not start within 10 s; ending() then tells more.
    if (!process_.waitForStarted(10000))
        return 0;
    const qulonglong window = waitForWindow(firstTitle);
    // 800 ms more for the program after the wait, whether or not a window came.
    Desktop::settle(800);
    return window;
}

void RunningMirlet::kill()
{
    process_.kill();
    process_.waitForFinished(5000);
}

QString RunningMirlet::ending()
{
    if (process_.state() != QProcess::NotRunning)
        return QStringLiteral("running");
    const QString said = QString::fromLocal8Bit(process_.readAllStandardError()).trimmed();
    if (process_.exitStatus() == QProcess::CrashExit)
        return QStringLiteral("crashed: ") + said;
    return QStringLiteral("exit code %1: %2").arg(process_.exitCode()).arg(said);
}

QList<qulonglong> RunningMirlet::windows(const QString& pattern) const
{
    return desktop_.windowsNamed(pid(), pattern);
}

qulonglong RunningMirlet::waitForWindow(const QString& pattern, int timeoutMs) const
{
    return desktop_.waitForWindow(pid(), pattern, timeoutMs);
}

bool RunningMirlet::closeAndWait(qulonglong window, int timeoutMs)
{
    desktop_.activate(window);
    // Alt+F4 goes to the window manager, which asks the active window to close.
    desktop_.key(QStringLiteral("alt+F4"));
    // Waits only while it runs; true whether the program ended now or earlier.
    if (process_.state() != QProcess::NotRunning)
        process_.waitForFinished(timeoutMs);
    return process_.state() == QProcess::NotRunning;
}
