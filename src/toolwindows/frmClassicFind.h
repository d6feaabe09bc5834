#pragma once

#include "toolwindows/FindWindow.h"

// Find / Replace of the Classic window: works on its one cog.
class frmClassicFind : public FindWindow {
    Q_OBJECT
public:
    frmClassicFind(const ToolContext& context, CogTarget& ownerCog, CogFinder& finder, QWidget* owner);
};
