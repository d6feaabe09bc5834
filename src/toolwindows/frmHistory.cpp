/*
 * Keeps a list of messages: append adds each one as a new bottom row, entries reads all rows back
 * top to bottom, Clear History empties the list, and Close closes the window.
 */
#include "toolwindows/frmHistory.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

frmHistory::frmHistory(const ToolContext& context, QWidget* owner)
    : ToolWindow(QStringLiteral("frmHistory"), context.settings, owner)
{
    setWindowTitle(QStringLiteral("Message History"));

    lstHistory = new QListWidget(this);
    lstHistory->setObjectName(QStringLiteral("lstHistory"));
    // The history only grows: rows of one height keep each new line cheap however long it gets.
    lstHistory->setUniformItemSizes(true);
    cmdClear = new QPushButton(QStringLiteral("Clear History"), this);
    cmdClear->setObjectName(QStringLiteral("cmdClear"));
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdClear);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstHistory);
    layout->addLayout(buttons);
    resize(420, 260);

    // The list is the only store of messages, so clearing it is all Clear History needs; entries
    // returns nothing afterwards.
    connect(cmdClear, &QPushButton::clicked, lstHistory, &QListWidget::clear);
    // Unlike the calculator's Close, this one closes the window instead of hiding it.
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    setCancelButton(cmdClose);

    restorePlacement();
}

void frmHistory::append(const QString& message)
{
    // No limit is kept; each message adds a row.
    lstHistory->addItem(message);
}

// Copies each row's text in list order; an empty list gives an empty list.
QStringList frmHistory::entries() const
{
    QStringList result;
    for (int i = 0; i < lstHistory->count(); ++i)
        result.append(lstHistory->item(i)->text());
    return result;
}
