/*
 * Computes window rectangles on the screen. fittedInto clamps a rectangle into the available area.
 * besideText and clearOf each try a fixed list of candidate top-left corners, fit each one into
 * the screen, and keep the one that covers least of what must stay visible. Ties go to the one
 * covering less of the main window or to the one moved the least, and an earlier candidate wins an
 * exact tie.
 */
#include "core/ScreenPlacement.h"

#include <QList>

#include <algorithm>
#include <cstdlib>

namespace ScreenPlacement {

namespace {

long long coveredArea(const QRect& window, const QRect& other)
{
    const QRect common = window.intersected(other);
    // The area is computed in long long so that the product of two large sides cannot overflow
    // int.
    return common.isEmpty() ? 0 : (long long)common.width() * common.height();
}

}

QRect fittedInto(const QRect& available, const QRect& window)
{
    QRect fitted(window.topLeft(), window.size().boundedTo(available.size()));
    // The size is bounded first, so the clamps that follow always leave the rectangle inside. For
    // example, a window 300 wide at x=900 in an area from 0 to 999 has its right edge at 1199,
    // which is pulled back to 999, so the window moves to x=700.
    fitted.moveRight(std::min(fitted.right(), available.right()));
    fitted.moveBottom(std::min(fitted.bottom(), available.bottom()));
    fitted.moveLeft(std::max(fitted.left(), available.left()));
    fitted.moveTop(std::max(fitted.top(), available.top()));
    return fitted;
}

QRect besideText(const QRect& available, const QRect& mainWindow, const QRect& text, const QSize& tool)
{
    const int width = tool.width();
    const int height = tool.height();
    // In the order they are preferred: beside the main window, beside the text, then the corners.
    const QList<QPoint> corners = {
        {mainWindow.right() + 1, text.top()},
        {mainWindow.left() - width, text.top()},
        {text.left(), mainWindow.bottom() + 1},
        {text.left(), mainWindow.top() - height},
        {text.right() + 1, text.top()},
        {text.left() - width, text.top()},
        {text.left(), text.bottom() + 1},
        {text.left(), text.top() - height},
        {available.right() + 1 - width, available.bottom() + 1 - height},
        {available.right() + 1 - width, available.top()},
        {available.left(), available.bottom() + 1 - height},
        {available.left(), available.top()},
    };
    QRect best;
    long long bestText = 0;
    long long bestWindow = 0;
    for (const QPoint& corner : corners) {
        const QRect place = fittedInto(available, QRect(corner, tool));
        const long long onText = coveredArea(place, text);
        const long long onWindow = coveredArea(place, mainWindow);
        // A null best marks the first candidate, which is always taken. After that, only strictly
        // less text covered, or equal text with strictly less main window covered, replaces it.
        if (best.isNull() || onText < bestText || (onText == bestText && onWindow < bestWindow)) {
            best = place;
            bestText = onText;
            bestWindow = onWindow;
        }
    }
    return best;
}

QRect clearOf(const QRect& available, const QRect& tool, const QRect& shown)
{
    if (!tool.intersects(shown))
        return tool;
    const QList<QPoint> corners = {
        {tool.left(), shown.bottom() + 1},
        {tool.left(), shown.top() - tool.height()},
        {shown.right() + 1, tool.top()},
        {shown.left() - tool.width(), tool.top()},
    };
    QRect best = tool;
    // The current place starts as the best at distance 0, so a candidate must cover strictly less
    // of shown to win. Among candidates that cover equally less, the one moved the fewest pixels,
    // by Manhattan distance, wins.
    long long bestCovered = coveredArea(tool, shown);
    int bestDistance = 0;
    for (const QPoint& corner : corners) {
        const QRect place = fittedInto(available, QRect(corner, tool.size()));
        const long long covered = coveredArea(place, shown);
        const int distance = (place.topLeft() - tool.topLeft()).manhattanLength();
        if (covered < bestCovered || (covered == bestCovered && distance < bestDistance)) {
            best = place;
            bestCovered = covered;
            bestDistance = distance;
        }
    }
    return best;
}

}
