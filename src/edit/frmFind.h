/*
 * Declares the frame's find window, a find window named for itself.
 */
#pragma once

#include "edit/FindWindow.h"

class frmFind : public FindWindow {
    Q_OBJECT
public:
    frmFind(Program& program, MainWindow& owner);
};
