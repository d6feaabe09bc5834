#pragma once

#include "editor/CogTarget.h"

class QWidget;

// What tool windows ask of the program around them: the cog they write into (the one of the main
// window ViewStyle names) and showing another tool window over that main window.
class ToolHost : public CogTarget {
public:
    // Shows the window over the main window ViewStyle names, keeping its always-on-top state.
    virtual void showToolWindow(QWidget* window) = 0;
};
