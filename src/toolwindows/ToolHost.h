#pragma once

#include "editor/CogTarget.h"

#include <QObject>

class QString;
class QWidget;

// What tool windows ask of the program around them: the cog they write into (the one of the main
// window ViewStyle names) and showing another tool window over that main window.
class ToolHost : public QObject, public CogTarget {
    Q_OBJECT
public:
    // Shows the window over the main window ViewStyle names, keeping its always-on-top state.
    virtual void showToolWindow(QWidget* window) = 0;
    // Opens the file as a cog in the main window ViewStyle names (unless it is the cog there) and
    // selects length characters at start, as the cog's text counts them (one '\n' per line
    // break); the cog selected in, or nullptr when the file could not be opened (the opening
    // says why).
    virtual CogDocument* openCogAt(const QString& file, qsizetype start, qsizetype length) = 0;

signals:
    // targetCog() may name another cog: a cog window was activated or closed, a main window came or
    // went, or ViewStyle changed. A cog's own edits are its text box's to tell.
    void targetCogChanged();
};
