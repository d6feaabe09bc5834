#include "app/Program.h"

#include "app/HandOff.h"
#include "app/RecoveryOffer.h"
#include "core/StartChoice.h"
#include "editor/CogRecovery.h"
#include "windows/Forms.h"
#include "services/Status.h"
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
    SettingsStore::setFailureReporter([this](const QString& message) { status_->ShowStatus(message); });
}

Program::~Program()
{
    SettingsStore::setFailureReporter({});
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
    return Main(commandLine.isEmpty() ? QStringList() : QStringList{commandLine});
}

Program::Started Program::Main(const QStringList& commandLines)
{
    commandLines_ = commandLines;
    switch (chooseStart(preferences_.viewStyle(), preferences_.multi())) {
    case StartWindow::FrameOrHandOff:
        if (HandOff::sendToRunning(GetCommand())) {
            for (qsizetype i = 1; i < commandLines_.size(); ++i)
                HandOff::sendToRunning(commandLines_.at(i));
            return {};
        }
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
                 qPrintable(preferences_.storedWord(Preferences::Item::ViewStyle)));
    return {nullptr, 2};
}
