#pragma once

#include "services/ToolWindow.h"
#include "toolwindows/ToolContext.h"

class QListWidget;

// "Verb list...": every verb name beside its syntax line, in table order. A double-click writes
// the row's syntax line into the cog a tool window addresses.
class frmVerbs : public ToolWindow {
    Q_OBJECT
public:
    // Loading the window fills its lists.
    frmVerbs(const ToolContext& context, QWidget* owner);

    // Appends one row to both lists.
    void Add(const QString& name, const QString& syntax);
    // Empties both lists and fills them with the verb table, row by row.
    void Loadverbs();
    // The syntax line shown in a row; "" for a row that does not exist.
    QString GetSyntax(int row) const;
    // Inserts the syntax line of the row selected in lstVerbs, a blank and a line break at the
    // caret of the target cog, replacing its selection. Without a target cog nothing happens.
    void dump();

    QListWidget* lstVerbs;
    QListWidget* lstSyntax;

protected:
    // A syntax line cut off by the list's width shows whole in a tooltip.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ToolContext context_;
};
