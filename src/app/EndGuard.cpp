#include "app/EndGuard.h"

#include "core/SettingsStore.h"
#include "editor/CogRecovery.h"

#include <QSocketNotifier>

#include <csignal>
#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const int Signals[] = {SIGTERM, SIGHUP, SIGINT};

// The handler only writes the signal's number here; the event loop reads it and does the work,
// as nothing but a write is safe inside a handler.
int signalPipe[2] = {-1, -1};
EndGuard* live = nullptr;

}

EndGuard::EndGuard(CogRecovery& recovery)
    : recovery_(recovery)
{
    live = this;
    static const bool exitHandled = std::atexit(&EndGuard::onExit) == 0;
    Q_UNUSED(exitHandled);
    if (signalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    notifier_ = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &EndGuard::signalled);
    struct sigaction action {};
    action.sa_handler = &EndGuard::onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : Signals)
        ::sigaction(signal, &action, nullptr);
}

EndGuard::~EndGuard()
{
    if (live == this)
        live = nullptr;
    for (const int signal : Signals)
        std::signal(signal, SIG_DFL);
}

void EndGuard::onSignal(int signal)
{
    const char number = char(signal);
    if (::write(signalPipe[0], &number, 1) != 1) {
        // The pipe is full of signals not yet handled: the first of them ends the process anyway.
    }
}

void EndGuard::onExit()
{
    if (live)
        live->recovery_.writeAllNow();
}

void EndGuard::signalled()
{
    char number = 0;
    if (::read(signalPipe[1], &number, 1) != 1)
        return;
    recovery_.writeAllNow();
    SettingsStore::flush();
    live = nullptr;
    // Ended as the signal ends a process, so that whoever sent it sees that.
    std::signal(number, SIG_DFL);
    std::raise(number);
}
