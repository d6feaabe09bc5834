#pragma once

#include <QObject>

class CogRecovery;
class QSocketNotifier;

// Writes every modified cog's recovery copy at once when the process is told to end (SIGTERM at a
// logout, SIGHUP when its terminal or session goes, SIGINT from Ctrl+C), then ends it as the
// signal would have; and when the process leaves without returning from main, as the toolkit
// makes it when the X server goes away. Nothing typed then waits for the recovery pause.
//
// One per process: the signals and the exit reach only the last one made.
class EndGuard : public QObject {
    Q_OBJECT
public:
    explicit EndGuard(CogRecovery& recovery);
    ~EndGuard() override;
    EndGuard(const EndGuard&) = delete;
    EndGuard& operator=(const EndGuard&) = delete;

private:
    static void onSignal(int signal);
    static void onExit();
    void signalled();

    CogRecovery& recovery_;
    QSocketNotifier* notifier_ = nullptr;
};
