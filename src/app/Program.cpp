/*
 * Starts the program: it keeps the command lines, clears stale temporaries and picks a main window
 * from the stored ViewStyle and Multi preferences. In frame mode, a running instance receives the
 * command lines instead if it accepts them. Otherwise the frame shows, listens for later hand-offs
 * and offers recovered text. An unrecognised ViewStyle ends with exit code 2 and no window.
 */
#include "app/Program.h"

#include "app/HandOff.h"
#include "app/RecoveryOffer.h"
#include "core/SettingsStore.h"
#include "core/StartChoice.h"
#include "windows/frmMain.h"
#include "windows/mdiMain.h"

#include <QPointer>

#include <cstdio>

Program::Program(Prompter& prompter, ProcessLauncher& launcher, const Timing& timing)
    : ProgramServices(prompter, launcher, timing)
{
}

Program::~Program()
{
    handOffServer_.reset();
}

Program::Started Program::Main(const QString& commandLine)
{
    // An empty command line becomes an empty list, not a list that holds one empty text.
    return Main(commandLine.isEmpty() ? QStringList() : QStringList{commandLine});
}

Program::Started Program::Main(const QStringList& commandLines)
{
    setCommandLines(commandLines);
    SettingsStore::removeStaleTemporaries();
    switch (chooseStart(preferences().get(Pref::ViewStyle), preferences().get(Pref::Multi))) {
    case StartWindow::FrameOrHandOff:
        // Only this first send decides whether the program ends; each further command line then
        // goes as its own message, and a failure among those is not acted on.
        if (HandOff::sendToRunning(GetCommand())) {
            for (qsizetype i = 1; i < commandLines.size(); ++i)
                HandOff::sendToRunning(commandLines.at(i));
            // No window and exit code 0: the running instance has taken over.
            return {};
        }
        [[fallthrough]];
    case StartWindow::Frame: {
        recovery().start();
        auto* frame = new mdiMain(*this);
        QPointer<mdiMain> guarded(frame);
        // The QPointer drops any hand-off that arrives after the frame has been deleted.
        handOffServer_ = std::make_unique<HandOffServer>([guarded](const QString& handedOver) {
            if (guarded)
                guarded->receiveHandOff(handedOver);
        });
        // When this returns false, the frame still shows but receives no hand-offs.
        handOffServer_->listen();
        frame->show();
        RecoveryOffer::offer(*this, *frame);
        return {frame, 0};
    }
    case StartWindow::Classic: {
        recovery().start();
        auto* classic = new frmMain(*this);
        classic->show();
        RecoveryOffer::offer(*this, *classic);
        return {classic, 0};
    }
    case StartWindow::Nothing: break;
    }
    std::fprintf(stderr, "mirlet: the stored ViewStyle \"%s\" is neither \"MDI\" nor \"Classic\"; no window to show.\n",
        qPrintable(preferences().storedWord(Pref::ViewStyle)));
    return {nullptr, 2};
}
