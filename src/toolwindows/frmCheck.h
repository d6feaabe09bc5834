#pragma once

#include "services/ToolWindow.h"
#include "toolwindows/ToolContext.h"

#include <QPointer>

class CogDocument;
class QTreeWidget;
class QTreeWidgetItem;

// "Cog Check": the findings of the last Check Cog of the cog being edited, one row each (level,
// line, column, text); a double-click puts the caret there. The window follows the cog the tool
// windows serve: its title names the cog, and a cog never checked shows an empty list.
class frmCheck : public ToolWindow {
    Q_OBJECT
public:
    frmCheck(const ToolContext& context, QWidget* owner);

    // Shows the last check of that cog, and each later one.
    void showCog(CogDocument& cog);

    QTreeWidget* lstFindings;

private:
    void followTarget();
    void listFindings();
    // The cog shown was closed: its findings are of no use any more.
    void forgetClosedCog();
    void goTo(QTreeWidgetItem* item);

    const ToolContext context_;
    QPointer<CogDocument> shown_;
};
