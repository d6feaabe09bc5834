#pragma once

#include <QString>

class Prompter;
class QWidget;
class Preferences;

// Where the status road ends: the status bar of the main window ViewStyle chooses and the Message
// History. The window registry provides it.
class StatusDisplay {
public:
    virtual ~StatusDisplay() = default;
    // Shows the text in the status bar of the main window a message addresses, when one runs.
    virtual void showInStatusBar(const QString& text) = 0;
    // Keeps the message in the Message History (loaded hidden when it is not loaded).
    virtual void keepInHistory(const QString& message) = 0;
    // The window an error message box belongs to; nullptr for none.
    virtual QWidget* messageOwner() const = 0;
};

// The one road by which outcomes reach the user: a plain message in the status bar of the main
// window chosen by ViewStyle, kept in the Message History; or an error shown as ErrorStyle says.
class Status {
public:
    Status(const Preferences& preferences, Prompter& prompter, StatusDisplay& display)
        : preferences_(preferences)
        , prompter_(prompter)
        , display_(display)
    {
    }

    void ShowStatus(const QString& message);
    void ShowError(const QString& detail);

    // The error text for a detail, with the prefix ErrorContent chooses.
    QString errorText(const QString& detail) const;

private:
    const Preferences& preferences_;
    Prompter& prompter_;
    StatusDisplay& display_;
};
