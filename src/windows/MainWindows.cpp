#include "windows/MainWindows.h"

#include "toolwindows/frmHistory.h"
#include "windows/Forms.h"
#include "windows/TargetWindow.h"

MainWindows::MainWindows(const Preferences& preferences, Forms& forms)
    : preferences_(preferences)
    , forms_(forms)
{
    connect(&preferences_, &Preferences::changed, this, [this](const QString& key) {
        if (key == Pref::ViewStyle.key)
            emit targetCogChanged();
    });
}

void MainWindows::setFrame(TargetWindow& frame)
{
    frame_ = {&frame.window(), &frame};
    watchMainWindow(frame.window());
}

void MainWindows::setClassic(TargetWindow& classic)
{
    classic_ = {&classic.window(), &classic};
    watchMainWindow(classic.window());
}

void MainWindows::watchMainWindow(QMainWindow& window)
{
    connect(&window, &QObject::destroyed, this, &MainWindows::targetCogChanged);
    emit targetCogChanged();
}

void MainWindows::noteActiveCogChanged()
{
    emit targetCogChanged();
}

TargetWindow* MainWindows::frame() const
{
    return frame_.get();
}

TargetWindow* MainWindows::classic() const
{
    return classic_.get();
}

void MainWindows::deleteAll()
{
    delete frame_.widget.data();
    delete classic_.widget.data();
}

TargetWindow* MainWindows::mainWindowFor(Preferences::ViewStyle viewStyle) const
{
    TargetWindow* frame = frame_.get();
    TargetWindow* classic = classic_.get();
    if (viewStyle == Preferences::ViewStyle::MDI)
        return frame ? frame : classic;
    return classic ? classic : frame;
}

TargetWindow* MainWindows::targetMainWindow() const
{
    return mainWindowFor(preferences_.get(Pref::ViewStyle));
}

CogDocument* MainWindows::targetCog() const
{
    TargetWindow* window = targetMainWindow();
    return window ? window->activeDocument() : nullptr;
}

void MainWindows::showToolWindow(QWidget* window)
{
    if (TargetWindow* main = targetMainWindow()) {
        main->showToolWindow(window);
        return;
    }
    window->show();
    window->raise();
    window->activateWindow();
}

CogDocument* MainWindows::openCogAt(const QString& file, qsizetype start, qsizetype length)
{
    TargetWindow* main = targetMainWindow();
    return main ? main->openCogAt(file, start, length) : nullptr;
}

void MainWindows::showInStatusBar(const QString& text)
{
    if (TargetWindow* target = targetMainWindow())
        target->setStatusText(text);
}

void MainWindows::keepInHistory(const QString& message)
{
    TargetWindow* target = targetMainWindow();
    forms_.history(target ? &target->window() : nullptr)->append(message);
}

QWidget* MainWindows::messageOwner() const
{
    TargetWindow* target = targetMainWindow();
    return target ? &target->window() : nullptr;
}
