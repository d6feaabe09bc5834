#pragma once

#include "editor/PlacedFinding.h"
#include "services/ToolWindow.h"
#include "toolwindows/ToolContext.h"

#include <QPointer>

class CogDocument;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Cog Check": the findings of the last check of the cog being edited, one row each (level, line,
// column, text), at their places in the text as it is now; a double-click or Enter on a row puts
// the caret there. The window follows the cog the tool windows serve: its title names the cog, and
// a line under the list says when the cog has no problems, has not been checked, or changed since
// its check. Fix makes the fix of the selected finding, Fix All those of every finding of its kind;
// each is one step to undo.
class frmCheck : public ToolWindow {
    Q_OBJECT
public:
    frmCheck(const ToolContext& context, QWidget* owner);

    // Shows the findings of that cog, and follows its checks and edits.
    void showCog(CogDocument& cog);

    QTreeWidget* lstFindings;
    // Why the list is empty, or that it is older than the text; hidden when there is nothing to say.
    QLabel* lblCheck;
    QPushButton* cmdFix;
    QPushButton* cmdFixAll;

private:
    void followTarget();
    void listFindings();
    // The rows' lines and columns after an edit; rows whose findings went with the edit go too.
    void followEdits(int from, int to, bool linesMoved);
    void updateNote();
    void updateTitle();
    // The cog shown was closed: its findings are of no use any more.
    void forgetClosedCog();
    void goTo(QTreeWidgetItem* item);
    // The buttons serve the selected row's finding when it carries a fix.
    void updateFixButtons();
    void fixSelected();
    void fixAllOfKind();
    // After a fix: the row now where the fixed one was, and the list to go on from.
    void selectRowAfterFix(int row);
    const PlacedFinding* selectedFinding() const;

    const ToolContext context_;
    QPointer<CogDocument> shown_;
};
