#pragma once

#include <QRect>
#include <QSize>

// Where windows go on the screen, in outer rectangles (frame included) and screen coordinates.
// `available` is the screen's area without the desktop's panels.
namespace ScreenPlacement {

// The window moved into the available area, and shrunk to it first when it is larger.
QRect fittedInto(const QRect& available, const QRect& window);

// Where a tool window of this outer size opens when it has no place of its own: beside the main
// window where the screen has room for it (to its right, else its left, else below, else above),
// and where there is no such room, the place that covers the least of the text.
QRect besideText(const QRect& available, const QRect& mainWindow, const QRect& text, const QSize& tool);

// Where a tool window goes so that it leaves `shown` in view: where it is when it does not cover
// it, else the nearest place that does not, else the place that covers the least of it.
QRect clearOf(const QRect& available, const QRect& tool, const QRect& shown);

}
