#pragma once

#include "check/Finding.h"

#include "services/ToolWindow.h"
#include "toolwindows/ToolContext.h"
#include <QPointer>

class CogTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

// "Cog Check": the findings of the last Check Cog of the cog being edited, one row each (level,
// line, column, text); a double-click puts the caret there. The window follows the cog the user
// edits: its title names the cog, and a cog never checked shows an empty list.
class frmCheck : public ToolWindow {
    Q_OBJECT
public:
    frmCheck(const ToolContext& context, QWidget* owner);

    // Shows the last check of the cog in this box.
    void showCog(CogTextEdit& box);

    QTreeWidget* lstFindings;

private:
    void followFocus(QWidget* now);
    // A closed cog's findings are of no use any more.
    void forgetClosedCog(QObject* box);
    void goTo(QTreeWidgetItem* item);

    QPointer<CogTextEdit> checked_;
    const QObject* shown_ = nullptr; // the box shown, only compared: it may be gone
};
