#include "toolwindows/frmCheck.h"

#include "core/Texts.h"
#include "editor/CogAssist.h"
#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"

#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int OffsetRole = Qt::UserRole;
constexpr int LengthRole = Qt::UserRole + 1;
enum Column { LevelColumn, LineColumn, ColumnColumn, ProblemColumn };

// The document is a sibling of its box's ancestors: the cog window holds both.
const CogDocument* documentOf(const CogTextEdit& box)
{
    for (const QObject* owner = box.parent(); owner; owner = owner->parent()) {
        for (const CogDocument* document : owner->findChildren<CogDocument*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (&document->text() == &box)
                return document;
        }
    }
    return nullptr;
}

QString cogName(const CogTextEdit& box)
{
    const CogDocument* document = documentOf(box);
    const QString file = document ? document->LocalFile() : QString();
    return file.isEmpty() ? Texts::UntitledClassic : QFileInfo(file).fileName();
}

QString levelWord(coglang::Severity severity)
{
    switch (severity) {
    case coglang::Severity::Error: return Texts::LevelError;
    case coglang::Severity::Warning: return Texts::LevelWarning;
    case coglang::Severity::Note: break;
    }
    return Texts::LevelNote;
}

QIcon levelIcon(const QStyle& style, coglang::Severity severity)
{
    switch (severity) {
    case coglang::Severity::Error: return style.standardIcon(QStyle::SP_MessageBoxCritical);
    case coglang::Severity::Warning: return style.standardIcon(QStyle::SP_MessageBoxWarning);
    case coglang::Severity::Note: break;
    }
    return style.standardIcon(QStyle::SP_MessageBoxInformation);
}

}

frmCheck::frmCheck(const ToolContext& context, QWidget* owner)
    : ToolWindow(QStringLiteral("frmCheck"), context.settings, owner)
    , lstFindings(new QTreeWidget(this))
{
    setWindowTitle(Texts::CogCheckTitle);
    lstFindings->setObjectName(QStringLiteral("lstFindings"));
    lstFindings->setHeaderLabels(
        {Texts::CheckLevelHeader, Texts::CheckLineHeader, Texts::CheckColumnHeader, Texts::CheckProblemHeader});
    lstFindings->setRootIsDecorated(false);
    lstFindings->setUniformRowHeights(true);
    for (int column : {LevelColumn, LineColumn, ColumnColumn})
        lstFindings->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    lstFindings->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(lstFindings);
    resize(640, 220);
    connect(lstFindings, &QTreeWidget::itemDoubleClicked, this, &frmCheck::goTo);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { followFocus(now); });
    restorePlacement();
}

void frmCheck::showCog(CogTextEdit& box)
{
    checked_ = &box;
    shown_ = &box;
    connect(&box, &QObject::destroyed, this, &frmCheck::forgetClosedCog, Qt::UniqueConnection);
    setWindowTitle(Texts::cogCheckTitle(cogName(box)));
    lstFindings->clear();
    const CogAssist* assist = CogAssist::of(box);
    if (!assist || !assist->wasChecked())
        return;
    for (const coglang::Finding& finding : assist->lastCheck()) {
        auto* item = new QTreeWidgetItem(lstFindings,
            {levelWord(finding.severity), QString::number(finding.line), QString::number(finding.column),
                finding.message});
        item->setIcon(LevelColumn, levelIcon(*style(), finding.severity));
        item->setData(LevelColumn, OffsetRole, finding.offset);
        item->setData(LevelColumn, LengthRole, finding.length);
        item->setToolTip(ProblemColumn, finding.message);
    }
}

// The focus entering another cog's text box makes that cog the one shown.
void frmCheck::followFocus(QWidget* now)
{
    for (QWidget* widget = now; widget; widget = widget->parentWidget()) {
        if (auto* box = qobject_cast<CogTextEdit*>(widget)) {
            if (box != checked_)
                showCog(*box);
            return;
        }
    }
}

void frmCheck::forgetClosedCog(QObject* box)
{
    if (box != shown_)
        return;
    shown_ = nullptr;
    lstFindings->clear();
    setWindowTitle(Texts::CogCheckTitle);
}

void frmCheck::goTo(QTreeWidgetItem* item)
{
    if (!checked_ || !item)
        return;
    checked_->select(item->data(LevelColumn, OffsetRole).toInt(), 0);
    checked_->ensureCursorVisible();
    checked_->window()->activateWindow();
    checked_->setFocus();
}
