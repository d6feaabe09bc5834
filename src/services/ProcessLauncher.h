#pragma once

#include <QString>
#include <QStringList>

// Starting another program: the program and its arguments are passed apart, never through a
// shell, and the editor does not wait for it.
class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    // false when the program could not be started. It runs in `folder`, or in the editor's own
    // working folder when `folder` is empty.
    virtual bool start(const QString& program, const QStringList& arguments, const QString& folder) = 0;
};

class DetachedLauncher : public ProcessLauncher {
public:
    bool start(const QString& program, const QStringList& arguments, const QString& folder) override;
};
