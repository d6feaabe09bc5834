/*
 * Builds the Add Verb window from VerbTable. The categories fill lstCatagory, and categoryNames_
 * holds each category's verb names. A row of lstCatagory is used as an index into categoryNames_,
 * so both must keep VerbTable's category order. Selecting a category refills lstVerbs. Activating
 * a verb puts its syntax line into txtAdd, where it can be edited. Add writes txtAdd's text, ended
 * by a newline, over the selection of the cog the tool windows serve.
 */
#include "toolwindows/frmAdd.h"

#include "toolwindows/ToolHosts.h"

#include "core/VerbTable.h"
#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"
#include "toolwindows/SelectedRow.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

frmAdd::frmAdd(const ToolContext& context, QWidget* owner)
    : ToolWindow(QStringLiteral("frmAdd"), context.settings, owner)
    , context_(context)
{
    setWindowTitle(QStringLiteral("Add Verb"));

    // The fixed width keeps the category column from growing sideways; the grid stretch below
    // gives all extra width to lstVerbs.
    lstCatagory = new QListWidget(this);
    lstCatagory->setObjectName(QStringLiteral("lstCatagory"));
    lstCatagory->setFixedWidth(wide(1575));
    lstVerbs = new QListWidget(this);
    lstVerbs->setObjectName(QStringLiteral("lstVerbs"));
    txtAdd = new QLineEdit(this);
    txtAdd->setObjectName(QStringLiteral("txtAdd"));
    txtAdd->setFixedHeight(high(375));
    cmdAdd = new QPushButton(QStringLiteral("Add"), this);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdAdd->setFixedSize(wide(855), high(375));

    // The verb list takes every change of the window's size; the categories grow only in height,
    // and the text box and the button stay under the lists.
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(wide(105));
    layout->setVerticalSpacing(high(15));
    layout->addWidget(lstCatagory, 0, 0);
    layout->addWidget(lstVerbs, 0, 1);
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(wide(50));
    bottom->addWidget(txtAdd, 1);
    bottom->addWidget(cmdAdd);
    // The bottom row spans both grid columns, so the text box runs under both lists and only it
    // takes extra width.
    layout->addLayout(bottom, 1, 0, 1, 2);
    layout->setRowStretch(0, 1);
    layout->setColumnStretch(1, 1);
    resize(wide(4230), high(3405));

    setTabOrder(lstCatagory, lstVerbs);
    setTabOrder(lstVerbs, txtAdd);
    setTabOrder(txtAdd, cmdAdd);
    // Return in the window presses Add.
    setDefaultButton(cmdAdd);

    connect(lstCatagory, &QListWidget::itemSelectionChanged, this, &frmAdd::LoadCategory);
    // Activated: a double-click, or Enter for those who use the keyboard.
    connect(lstVerbs, &QListWidget::itemActivated, this, &frmAdd::lstVerbs_DblClick);
    connect(cmdAdd, &QPushButton::clicked, this, &frmAdd::cmdAdd_Click);

    // Read once. Later selections index this copy instead of asking VerbTable again.
    categoryNames_ = VerbTable::instance().namesByCategory();
    for (const VerbTable::Category& category : VerbTable::categories())
        lstCatagory->addItem(category.name);

    // Comes after the default resize, so that size is only the starting point a saved placement
    // may replace.
    restorePlacement();
}

void frmAdd::LoadCategory()
{
    // Cleared first, so a missing or out-of-range selection leaves the verb list empty rather than
    // stale.
    lstVerbs->clear();
    const int category = selectedRow(*lstCatagory);
    if (category >= 0 && category < categoryNames_.size())
        lstVerbs->addItems(categoryNames_.at(category));
}

void frmAdd::FindSyntax(const QString& name)
{
    const VerbTable& table = VerbTable::instance();
    // An unknown name gives no rows, and txtAdd keeps what it had.
    const QVector<int> rows = table.rowsNamed(name);
    // Rows of one name carry one syntax line: the last match is what the walk of the table leaves.
    if (!rows.isEmpty())
        txtAdd->setText(table.GetSyntax(rows.last()));
}

void frmAdd::lstVerbs_DblClick()
{
    // Both rows are checked against the vectors they index. With no category or no verb selected,
    // the other is out of range and nothing happens.
    const int category = selectedRow(*lstCatagory);
    const int row = selectedRow(*lstVerbs);
    if (category < 0 || category >= categoryNames_.size())
        return;
    const QStringList& names = categoryNames_.at(category);
    if (row < 0 || row >= names.size())
        return;
    FindSyntax(names.at(row));
}

void frmAdd::cmdAdd_Click()
{
    // With no cog to serve, nothing is written. With an empty selection the line goes in at the
    // caret. The added newline makes the syntax a line of its own.
    if (CogDocument* cog = context_.hosts.targetCog())
        cog->text().replaceSelection(txtAdd->text() + QLatin1Char('\n'));
}
