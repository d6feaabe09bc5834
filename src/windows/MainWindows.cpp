/*
 * Tracks the frame and the Classic main window and picks which of them gets status text, history
 * entries and message boxes. setFrame and setClassic record a window in a Running entry and watch
 * for its destruction. Anything that can move the target emits targetCogChanged: a window being
 * set or destroyed, a ViewStyle change, or a change of active cog. current() reads the ViewStyle
 * on every call, so no stored choice can go stale.
 */
#include "windows/MainWindows.h"

#include "toolwindows/ToolHost.h"
#include "toolwindows/frmHistory.h"
#include "windows/Forms.h"

MainWindows::MainWindows(const Preferences& preferences, Forms& forms)
    : preferences_(preferences)
    , forms_(forms)
{
    connect(&preferences_, &Preferences::changed, this, [this](const QString& key) {
        // Only the ViewStyle key can change which window current() picks; other preference changes
        // are ignored.
        if (key == Pref::ViewStyle.key)
            emit targetCogChanged();
    });
}

void MainWindows::setFrame(ToolHost& frame)
{
    // The same window is kept three ways: as a QPointer that notices deletion, as the ToolHost to
    // hand out, and as a plain QObject pointer to match in the destroyed handler.
    frame_ = {&frame.window(), &frame, &frame.window()};
    watchMainWindow(frame.window());
}

void MainWindows::setClassic(ToolHost& classic)
{
    classic_ = {&classic.window(), &classic, &classic.window()};
    watchMainWindow(classic.window());
}

void MainWindows::watchMainWindow(QMainWindow& window)
{
    connect(&window, &QObject::destroyed, this, [this](QObject* gone) {
        // Half destroyed already: it is no target from now on.
        for (Running* running : {&frame_, &classic_}) {
            // Matched by the plain QObject pointer, which stays set while the window is being
            // destroyed.
            if (running->object == gone)
                *running = {};
        }
        // Emitted after the entry is cleared, so a listener that calls current() already gets the
        // other window or nullptr.
        emit targetCogChanged();
    });
    emit targetCogChanged();
}

void MainWindows::noteActiveCogChanged()
{
    emit targetCogChanged();
}

ToolHost* MainWindows::frame() const
{
    return frame_.get();
}

ToolHost* MainWindows::classic() const
{
    return classic_.get();
}

void MainWindows::deleteAll()
{
    // data() is null for a window already gone, and deleting null does nothing. Deleting a window
    // runs the destroyed handler, which clears its entry.
    delete frame_.widget.data();
    delete classic_.widget.data();
}

ToolHost* MainWindows::current() const
{
    ToolHost* frame = frame_.get();
    ToolHost* classic = classic_.get();
    // With MDI and only the Classic window running, the Classic window is picked. With any other
    // style and both running, the Classic window is picked.
    if (preferences_.get(Pref::ViewStyle) == Preferences::ViewStyle::MDI)
        return frame ? frame : classic;
    return classic ? classic : frame;
}

void MainWindows::showInStatusBar(const QString& text)
{
    if (ToolHost* target = current())
        target->setStatusText(text);
}

void MainWindows::keepInHistory(const QString& message)
{
    ToolHost* target = current();
    // With no main window running, the history gets nullptr instead of a window.
    forms_.history(target ? &target->window() : nullptr)->append(message);
}

QWidget* MainWindows::messageOwner() const
{
    ToolHost* target = current();
    return target ? &target->window() : nullptr;
}
