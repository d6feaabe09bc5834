#pragma once

#include "editor/CogTarget.h"

#include <QList>
#include <QtGlobal>

class QMainWindow;
class QString;
class QWidget;

// What a tool window may ask of a main window (the frame or the Classic window): the cog it
// writes into (targetCog), the cogs it holds, its status bar, showing a tool window over it, and
// opening a file's cog at a place. Each main window implements it once.
class ToolHost : public CogTarget {
public:
    // The main window itself: it owns the tool windows shown over it.
    virtual QMainWindow& window() = 0;
    // Every cog open in this main window, the target among them.
    virtual QList<CogDocument*> openCogs() const = 0;
    virtual void setStatusText(const QString& text) = 0;
    // What the status line shows now.
    virtual QString statusLine() const = 0;
    // Shows the tool window over this main window, keeping its always-on-top state.
    virtual void showToolWindow(QWidget* window) = 0;
    // Opens the file as a cog in this main window (unless it is the cog there) and selects length
    // characters at start, as the cog's text counts them (one '\n' per line break); the cog
    // selected in, or nullptr when the file could not be opened (the opening says why).
    virtual CogDocument* openCogAt(const QString& file, qsizetype start, qsizetype length) = 0;
};
