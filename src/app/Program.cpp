#include "app/Program.h"

#include "app/HandOff.h"
#include "app/RecoveryOffer.h"
#include "app/StartChoice.h"
#include "document/CogRecovery.h"
#include "windows/Forms.h"
#include "windows/Status.h"
#include "windows/frmMain.h"
#include "windows/mdiMain.h"

#include <QCoreApplication>
#include <QPointer>

#include <cstdio>

Program::Program(Prompter& prompter, ProcessLauncher& launcher)
    : prompter_(prompter)
    , launcher_(launcher)
    , status_(std::make_unique<Status>(*this))
    , recovery_(std::make_unique<CogRecovery>([this](const QString& message) { status_->ShowStatus(message); }))
    , forms_(std::make_unique<Forms>(*this))
{
}

Program::~Program()
{
    handOffServer_.reset();
    forms_.reset();
    SettingsStore::flush();
}

QString Program::ownExecutable()
{
    return QCoreApplication::applicationFilePath();
}

Program::Started Program::Main(const QString& commandLine)
{
    commandLine_ = commandLine;
    const QString viewStyle = settings_.GetMisc(Key::ViewStyle);
    switch (chooseStart(viewStyle, settings_.GetMisc(Key::Multi))) {
    case StartWindow::FrameOrHandOff:
        if (HandOff::sendToRunning(commandLine_))
            return {};
        [[fallthrough]];
    case StartWindow::Frame: {
        recovery_->start();
        auto* frame = new mdiMain(*this);
        QPointer<mdiMain> guarded(frame);
        handOffServer_ = std::make_unique<HandOffServer>([guarded](const QString& handedOver) {
            if (guarded)
                guarded->receiveHandOff(handedOver);
        });
        handOffServer_->listen();
        frame->show();
        RecoveryOffer::offer(*this, *frame);
        return {frame, 0};
    }
    case StartWindow::Classic: {
        recovery_->start();
        auto* classic = new frmMain(*this);
        classic->show();
        RecoveryOffer::offer(*this, *classic);
        return {classic, 0};
    }
    case StartWindow::Nothing:
        break;
    }
    std::fprintf(stderr, "mirlet: the stored ViewStyle \"%s\" is neither \"MDI\" nor \"Classic\"; no window to show.\n",
                 qPrintable(viewStyle));
    return {nullptr, 2};
}
