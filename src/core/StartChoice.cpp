#include "core/StartChoice.h"

StartWindow chooseStart(const QString& viewStyle, const QString& multi)
{
    if (viewStyle.isEmpty())
        return StartWindow::Frame;
    if (viewStyle == QLatin1String("MDI"))
        return multi == QLatin1String("1") ? StartWindow::FrameOrHandOff : StartWindow::Frame;
    if (viewStyle == QLatin1String("Classic"))
        return StartWindow::Classic;
    return StartWindow::Nothing;
}
