#pragma once

#include "editor/CogTarget.h"

#include <QObject>

class QWidget;

// What tool windows ask of the program around them: the cog they write into (the one of the main
// window ViewStyle names) and showing another tool window over that main window.
class ToolHost : public QObject, public CogTarget {
    Q_OBJECT
public:
    // Shows the window over the main window ViewStyle names, keeping its always-on-top state.
    virtual void showToolWindow(QWidget* window) = 0;

signals:
    // targetCog() may name another cog: a cog window was activated or closed, a main window came or
    // went, or ViewStyle changed. A cog's own edits are its text box's to tell.
    void targetCogChanged();
};
