/*
 * Maps the stored view style and the Multi flag to the window a start shows; only MDI consults
 * multi, and Unknown falls through to Nothing.
 */
#include "core/StartChoice.h"

StartWindow chooseStart(Preferences::ViewStyle viewStyle, bool multi)
{
    switch (viewStyle) {
    case Preferences::ViewStyle::Unset: return StartWindow::Frame;
    case Preferences::ViewStyle::MDI: return multi ? StartWindow::FrameOrHandOff : StartWindow::Frame;
    case Preferences::ViewStyle::Classic: return StartWindow::Classic;
    case Preferences::ViewStyle::Unknown: break;
    }
    return StartWindow::Nothing;
}
