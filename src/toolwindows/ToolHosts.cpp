/*
 * Passes the target cog and tool-window showing on to the current main window. With no main window
 * running, the cog is nullptr and the window shows, raises and activates itself.
 */
#include "toolwindows/ToolHosts.h"

#include "toolwindows/ToolHost.h"

#include <QWidget>

CogDocument* ToolHosts::targetCog() const
{
    ToolHost* host = current();
    return host ? host->targetCog() : nullptr;
}

void ToolHosts::showToolWindow(QWidget* window) const
{
    if (ToolHost* host = current()) {
        host->showToolWindow(window);
        return;
    }
    window->show();
    window->raise();
    window->activateWindow();
}
