#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where cascaded windows go in an area: each one step right of and below the one before, and
// back at the area's top left when a window would not lie wholly inside it. A window keeps its
// size, but never more than the area.
class Cascade {
public:
    Cascade(const QRect& area, int step, const QPoint& start);
    Cascade(const QRect& area, int step)
        : Cascade(area, step, area.topLeft())
    {
    }

    // The place of the next window of this size.
    QRect place(const QSize& size);
    // Where the window after the last one placed goes (before the size check).
    QPoint next() const { return next_; }

private:
    QRect area_;
    int step_;
    QPoint next_;
};
