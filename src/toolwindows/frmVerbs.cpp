/*
 * Shows the verb table as two lists side by side, names on the left and syntax lines on the right,
 * whose selections follow each other row for row. A double-click or Enter in either list writes
 * the selected row's syntax line into the target cog. The event filter also gives syntax lines cut
 * off by the list's width a tooltip. The lists are filled once, in the constructor, after every
 * connection is made.
 */
#include "toolwindows/frmVerbs.h"

#include "toolwindows/ToolHosts.h"

#include "core/VerbTable.h"
#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"
#include "toolwindows/SelectedRow.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QToolTip>

frmVerbs::frmVerbs(const ToolContext& context, QWidget* owner)
    : ToolWindow(QStringLiteral("frmVerbs"), context.settings, owner)
    , context_(context)
{
    setWindowTitle(QStringLiteral("Verb list..."));

    lstVerbs = new QListWidget(this);
    lstVerbs->setObjectName(QStringLiteral("lstVerbs"));
    lstVerbs->setFixedSize(wide(2175), high(2790));
    lstSyntax = new QListWidget(this);
    lstSyntax->setObjectName(QStringLiteral("lstSyntax"));
    lstSyntax->setFixedSize(wide(5655), high(2790));
    // Rows of one height spare the lists from measuring all 454 of them before the first paint.
    lstVerbs->setUniformItemSizes(true);
    lstSyntax->setUniformItemSizes(true);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(lstVerbs, 0, Qt::AlignTop);
    layout->addWidget(lstSyntax, 0, Qt::AlignTop);
    setFixedSize(wide(7830), high(2820));

    // A list already on the row is left alone, so the two never call each other back.
    const auto keepInStep = [](QListWidget* from, QListWidget* to) {
        connect(from, &QListWidget::itemSelectionChanged, to, [from, to] {
            const int row = selectedRow(*from);
            if (row >= 0 && row != selectedRow(*to))
                to->setCurrentRow(row);
        });
    };
    keepInStep(lstVerbs, lstSyntax);
    keepInStep(lstSyntax, lstVerbs);
    connect(lstVerbs, &QListWidget::itemDoubleClicked, this, &frmVerbs::dump);
    connect(lstSyntax, &QListWidget::itemDoubleClicked, this, &frmVerbs::dump);
    // Tooltip events arrive at the syntax list's viewport, while key presses arrive at the lists
    // themselves, so filters sit on both.
    lstSyntax->viewport()->installEventFilter(this);
    lstVerbs->installEventFilter(this);
    lstSyntax->installEventFilter(this);

    Loadverbs();
}

bool frmVerbs::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in either list inserts the row as a double-click does.
    if ((watched == lstVerbs || watched == lstSyntax) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && !(key->modifiers() & ~Qt::KeypadModifier)) {
            dump();
            return true;
        }
    }
    // Every other event, including tooltips outside the syntax list, gets the window's usual
    // handling.
    if (watched != lstSyntax->viewport() || event->type() != QEvent::ToolTip)
        return ToolWindow::eventFilter(watched, event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QListWidgetItem* item = lstSyntax->itemAt(help->pos());
    const QRect shown = item ? lstSyntax->visualItemRect(item) : QRect();
    // The text's own width and a little margin against the room the list shows.
    const int room = lstSyntax->viewport()->width() - shown.left();
    // A row scrolled off to the left always gets the tooltip. Otherwise, for a row at x 0 in a
    // 377-pixel viewport whose text is 375 pixels wide, 375 + 6 = 381 > 377, so it shows. Passing
    // the row's rectangle ties the tooltip to that row, so it goes when the pointer leaves it.
    if (item && (shown.left() < 0 || lstSyntax->fontMetrics().horizontalAdvance(item->text()) + 6 > room))
        QToolTip::showText(help->globalPos(), item->text(), lstSyntax->viewport(), shown);
    else
        QToolTip::hideText();
    // The event is consumed whether or not a tooltip showed, so the list's own tooltip never
    // appears as well.
    return true;
}

void frmVerbs::Add(const QString& name, const QString& syntax)
{
    lstVerbs->addItem(name);
    lstSyntax->addItem(syntax);
}

void frmVerbs::Loadverbs()
{
    lstVerbs->clear();
    lstSyntax->clear();
    for (const VerbTable::Row& row : VerbTable::instance().rows())
        Add(row.name, row.syntax);
}

QString frmVerbs::GetSyntax(int row) const
{
    const QListWidgetItem* item = lstSyntax->item(row);
    return item ? item->text() : QString();
}

void frmVerbs::dump()
{
    // The two lists are kept on the same row, so the verb list's selection names the syntax row
    // too. With nothing selected the row is negative and nothing is written.
    const int row = selectedRow(*lstVerbs);
    CogDocument* cog = context_.hosts.targetCog();
    if (row < 0 || !cog)
        return;
    cog->text().replaceSelection(GetSyntax(row) + QStringLiteral(" \n"));
}
