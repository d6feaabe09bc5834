/*
 * Declares the classic find window, a find window named for itself.
 */
#pragma once

#include "edit/FindWindow.h"

class frmClassicFind : public FindWindow {
    Q_OBJECT
public:
    frmClassicFind(Program& program, MainWindow& owner);
};
