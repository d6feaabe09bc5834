#pragma once

#include "toolwindows/FindWindow.h"

// Find / Replace of the MDI frame: works on the frame's active cog window.
class frmFind : public FindWindow {
    Q_OBJECT
public:
    frmFind(const ToolContext& context, CogTarget& ownerCog, CogFinder& finder, QWidget* owner);
};
