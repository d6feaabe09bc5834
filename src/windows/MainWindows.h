#pragma once

#include "services/Status.h"
#include "toolwindows/ToolHost.h"

#include <QMainWindow>
#include <QPointer>

class Forms;
class SettingsStore;
class TargetWindow;

// The running main windows, the frame and the Classic window, and which of them a tool window or
// a status message addresses: exactly "MDI" in ViewStyle means the frame, anything else the
// Classic window; when that window is not running, the one that runs.
class MainWindows : public ToolHost, public StatusDisplay {
public:
    MainWindows(const SettingsStore& settings, Forms& forms)
        : settings_(settings)
        , forms_(forms)
    {
    }
    MainWindows(const MainWindows&) = delete;
    MainWindows& operator=(const MainWindows&) = delete;

    void setFrame(TargetWindow& frame);
    void setClassic(TargetWindow& classic);
    TargetWindow* frame() const;
    TargetWindow* classic() const;
    // Deletes the main windows that still run (and with them the tool windows they own).
    void deleteAll();

    TargetWindow* mainWindowFor(const QString& viewStyle) const;
    // The same, by the ViewStyle stored now.
    TargetWindow* targetMainWindow() const;

    CogDocument* targetCog() const override;
    void showToolWindow(QWidget* window) override;
    void showInStatusBar(const QString& text) override;
    void keepInHistory(const QString& message) override;
    QWidget* messageOwner() const override;

private:
    struct Running {
        QPointer<QMainWindow> widget;
        TargetWindow* window = nullptr;
        TargetWindow* get() const { return widget ? window : nullptr; }
    };

    const SettingsStore& settings_;
    Forms& forms_;
    Running frame_;
    Running classic_;
};
