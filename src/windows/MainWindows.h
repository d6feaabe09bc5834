#pragma once

#include "core/Preferences.h"
#include "services/Status.h"
#include "toolwindows/ToolHosts.h"

#include <QMainWindow>
#include <QPointer>

class Forms;
class ToolHost;

// The running main windows, the frame and the Classic window, and which of them a tool window or
// a status message addresses: the MDI view style means the frame, anything else (unset included)
// the Classic window; when that window is not running, the one that runs.
class MainWindows : public ToolHosts, public StatusDisplay {
    Q_OBJECT
public:
    MainWindows(const Preferences& preferences, Forms& forms);
    MainWindows(const MainWindows&) = delete;
    MainWindows& operator=(const MainWindows&) = delete;

    void setFrame(ToolHost& frame);
    void setClassic(ToolHost& classic);
    ToolHost* frame() const;
    ToolHost* classic() const;
    // Deletes the main windows that still run (and with them the tool windows they own).
    void deleteAll();
    // A main window's active cog changed (a cog window activated, or the last one closed).
    void noteActiveCogChanged();

    // The main window the ViewStyle stored now names.
    ToolHost* current() const override;

    void showInStatusBar(const QString& text) override;
    void keepInHistory(const QString& message) override;
    QWidget* messageOwner() const override;

private:
    // The target changes when the window comes and when it goes.
    void watchMainWindow(QMainWindow& window);

    struct Running {
        QPointer<QMainWindow> widget;
        ToolHost* window = nullptr;
        // The window as a QObject, to know it by while it is being destroyed.
        const QObject* object = nullptr;
        ToolHost* get() const { return widget ? window : nullptr; }
    };

    const Preferences& preferences_;
    Forms& forms_;
    Running frame_;
    Running classic_;
};
