/*
 * Places cascaded windows one step apart, starting again at the area's top left when one would not
 * fit.
 */
#include "core/Cascade.h"

Cascade::Cascade(const QRect& area, int step, const QPoint& start)
    : area_(area)
    , step_(step)
    , next_(start)
{
}

QRect Cascade::place(const QSize& size)
{
    QRect window(next_, size.boundedTo(area_.size()));
    // At the top left the window always fits, because its size was bounded to the area.
    if (!area_.contains(window)) {
        next_ = area_.topLeft();
        window.moveTopLeft(next_);
    }
    next_ += QPoint(step_, step_);
    return window;
}
