#pragma once

#include <QString>
#include <QStringList>

// Starting another program: the program and its arguments are passed apart, never through a
// shell, and the editor does not wait for it.
class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    // false when the program could not be started.
    virtual bool start(const QString& program, const QStringList& arguments) = 0;
};

class DetachedLauncher : public ProcessLauncher {
public:
    bool start(const QString& program, const QStringList& arguments) override;
};
