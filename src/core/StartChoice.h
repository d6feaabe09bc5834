#pragma once

#include "core/Preferences.h"

// Which main window a start shows, from the stored ViewStyle and Multi.
enum class StartWindow {
    Frame,          // the MDI frame, without asking for a running instance
    FrameOrHandOff, // hand the command line to a running instance, else the MDI frame
    Classic,        // the Classic window
    Nothing         // a ViewStyle the program does not know
};

StartWindow chooseStart(Preferences::ViewStyle viewStyle, bool multi);
