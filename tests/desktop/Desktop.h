#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

// A real X desktop for the tests: an Xvfb server on a free display number with the openbox
// window manager, stopped again when the object goes. Everything is read and done through the
// ordinary X tools (xdotool, xprop, ImageMagick's import), as a user's desktop would see it.
class Desktop {
public:
    Desktop();
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // Empty when the desktop runs; else what is missing or failed.
    QString failure() const { return failure_; }
    QString display() const { return display_; }
    // The environment of a program that is to show its windows on this desktop.
    QProcessEnvironment environment() const;

    // Runs an X tool on this desktop and returns its standard output ("" when it failed).
    QByteArray tool(const QString& program, const QStringList& arguments) const;

    // The shown top-level windows of a process whose title matches the regular expression, the
    // most recently created last.
    QList<qulonglong> windowsNamed(qint64 pid, const QString& pattern) const;
    // Waits up to timeoutMs for such a window; 0 when none came.
    qulonglong waitForWindow(qint64 pid, const QString& pattern, int timeoutMs = 10000) const;
    QString title(qulonglong window) const;
    // The window's inside, in screen coordinates.
    QRect geometry(qulonglong window) const;
    // A property's value as xprop prints it, "" when the window does not have it.
    QString property(qulonglong window, const QString& name) const;
    // The managed windows from bottom to top.
    QList<qulonglong> stacking() const;

    void activate(qulonglong window) const;
    // xdotool key names, e.g. "ctrl+v", sent to the focused window.
    void key(const QString& keys) const;
    void type(const QString& text) const;
    void click(const QPoint& screenPosition, int button = 1) const;

    QImage screenshot() const;
    // Lets the programs on the desktop catch up.
    static void settle(int ms = 400);

private:
    void start();
    bool waitForWindowManager() const;

    QProcess server_;
    QProcess windowManager_;
    QString display_;
    QString failure_;
};
