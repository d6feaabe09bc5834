#pragma once

#include "services/ToolWindow.h"
#include "toolwindows/ToolContext.h"
#include <QStringList>
#include <QVector>

class QLineEdit;
class QListWidget;
class QPushButton;

// "Add Verb": pick a verb by category, take its syntax line into an editable box and add the box's
// text as a line of the cog a tool window addresses.
class frmAdd : public ToolWindow {
    Q_OBJECT
public:
    // Loading the window restores its placement and fills the categories.
    frmAdd(const ToolContext& context, QWidget* owner);

    // Fills lstVerbs with the names of the category selected in lstCatagory.
    void LoadCategory();
    // Puts the syntax line of the verb of that name into txtAdd; an unknown name changes nothing.
    void FindSyntax(const QString& name);

    QListWidget* lstCatagory;
    QListWidget* lstVerbs;
    QLineEdit* txtAdd;
    QPushButton* cmdAdd;

public slots:
    void lstVerbs_DblClick();
    void cmdAdd_Click();

private:
    ToolContext context_;
    // Each category's verb names, in category order.
    QVector<QStringList> categoryNames_;
};
