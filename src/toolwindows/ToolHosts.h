#pragma once

#include <QObject>

class CogDocument;
class ToolHost;
class QWidget;

// The main window the tool windows serve now: the one ViewStyle names when it runs, else the one
// that runs; and word of each change of the cog they would write into.
class ToolHosts : public QObject {
    Q_OBJECT
public:
    // nullptr when no main window runs.
    virtual ToolHost* current() const = 0;

    // The current main window's cog; nullptr without one.
    CogDocument* targetCog() const;
    // Shows the tool window over the current main window, or on its own when none runs.
    void showToolWindow(QWidget* window) const;

signals:
    // targetCog() may name another cog: a cog window was activated or closed, a main window came or
    // went, or ViewStyle changed. A cog's own edits are its text box's to tell.
    void targetCogChanged();
};
