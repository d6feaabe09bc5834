/*
 * Builds the Cog Check tool window: a three-column list of findings, each row carrying the
 * finding's offset and length under hidden roles, so that a double-click can put the caret in the
 * checked editor. The window's place is restored from the frmCheck section when it is built and
 * saved there when it closes, and the window deletes itself on close.
 */
#include "tools/frmCheck.h"

#include "app/WindowPlacement.h"
#include "document/CogTextEdit.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString Section = QStringLiteral("frmCheck");
// Offset and length are kept on column 0 under user roles, out of sight of the shown text.
constexpr int OffsetRole = Qt::UserRole;
constexpr int LengthRole = Qt::UserRole + 1;

}

frmCheck::frmCheck(SettingsStore& settings, QWidget* owner)
    : QWidget(owner, Qt::Tool)
    , lstFindings(new QTreeWidget(this))
    , settings_(settings)
{
    setObjectName(Section);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Cog Check"));
    lstFindings->setObjectName(QStringLiteral("lstFindings"));
    lstFindings->setHeaderLabels({QStringLiteral("Line"), QStringLiteral("Column"), QStringLiteral("Problem")});
    lstFindings->setRootIsDecorated(false);
    lstFindings->setUniformRowHeights(true);
    lstFindings->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    lstFindings->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    lstFindings->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(lstFindings);
    resize(640, 220);
    connect(lstFindings, &QTreeWidget::itemDoubleClicked, this, &frmCheck::goTo);
    WindowPlacement::load(*this, Section, settings_);
}

void frmCheck::showFindings(CogTextEdit& checked, const QVector<coglang::Finding>& findings)
{
    // Held through a QPointer, so once the checked editor is destroyed goTo does nothing.
    checked_ = &checked;
    lstFindings->clear();
    for (const coglang::Finding& finding : findings) {
        auto* item = new QTreeWidgetItem(
            lstFindings, {QString::number(finding.line), QString::number(finding.column), finding.message});
        item->setData(0, OffsetRole, finding.offset);
        item->setData(0, LengthRole, finding.length);
        item->setToolTip(2, finding.message);
    }
}

void frmCheck::goTo(QTreeWidgetItem* item)
{
    if (!checked_ || !item)
        return;
    // Only the offset is used, with a length of 0, so the caret lands at the finding's start; the
    // editor's window is then activated so the focus can go there.
    checked_->select(item->data(0, OffsetRole).toInt(), 0);
    checked_->ensureCursorVisible();
    checked_->window()->activateWindow();
    checked_->setFocus();
}

void frmCheck::closeEvent(QCloseEvent* event)
{
    // The place is saved on every close, before the accepted close deletes the window.
    WindowPlacement::save(*this, Section, settings_);
    event->accept();
}
