#pragma once

#include "TestEnvironment.h"

#include <QProcess>
#include <QStringList>

class Desktop;

// The real mirlet executable on a test desktop, with a fresh settings store and runtime folder
// of its own; killed when the object goes if it is still running.
class RunningMirlet {
public:
    explicit RunningMirlet(const Desktop& desktop);
    ~RunningMirlet();

    // Stores a setting before the start (section "Misc" unless another is given).
    void set(const QString& key, const QString& value);
    void set(const QString& section, const QString& key, const QString& value);
    QString setting(const QString& section, const QString& key) const;
    // An environment variable of the program from its next start on (QT_SCALE_FACTOR...).
    void setEnvironment(const QString& name, const QString& value) { environment_.insert(name, value); }
    const TestEnvironment& files() const { return files_; }

    // Starts the program and waits for its first window whose title matches; that window's id,
    // 0 when none came.
    qulonglong start(const QStringList& arguments, const QString& firstTitle);
    qint64 pid() const { return process_.processId(); }
    bool running() const { return process_.state() == QProcess::Running; }
    // Kills the program as a crash would end it, and waits for it to be gone.
    void kill();
    // How the program ended: its exit code, or the signal that killed it, and what it said.
    QString ending();

    // The shown windows of the program whose title matches; the newest last.
    QList<qulonglong> windows(const QString& pattern) const;
    qulonglong waitForWindow(const QString& pattern, int timeoutMs = 10000) const;
    // Closes a window as its close button does, and waits for the program to end when it was the
    // last one; false when the program is still running after timeoutMs.
    bool closeAndWait(qulonglong window, int timeoutMs = 10000);

private:
    const Desktop& desktop_;
    TestEnvironment files_;
    QProcess process_;
    QProcessEnvironment environment_;
};
