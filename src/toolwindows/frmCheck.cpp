#include "toolwindows/frmCheck.h"

#include "core/Texts.h"
#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"
#include "services/WindowPlacement.h"
#include "toolwindows/ToolHosts.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int OffsetRole = Qt::UserRole;
constexpr int LengthRole = Qt::UserRole + 1;
enum Column { LevelColumn, LineColumn, ColumnColumn, ProblemColumn };

QString cogName(const CogDocument& cog)
{
    const QString file = cog.LocalFile();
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
    , context_(context)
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
    connect(&context_.hosts, &ToolHosts::targetCogChanged, this, &frmCheck::followTarget);
    restorePlacement();
    followTarget();
}

void frmCheck::showCog(CogDocument& cog)
{
    if (shown_ != &cog) {
        if (shown_)
            shown_->disconnect(this);
        shown_ = &cog;
        connect(&cog, &CogDocument::checked, this, &frmCheck::listFindings);
        connect(&cog, &QObject::destroyed, this, &frmCheck::forgetClosedCog);
    }
    listFindings();
}

void frmCheck::listFindings()
{
    setWindowTitle(Texts::cogCheckTitle(cogName(*shown_)));
    lstFindings->clear();
    if (!shown_->lastCheck())
        return;
    for (const coglang::Finding& finding : *shown_->lastCheck()) {
        auto* item = new QTreeWidgetItem(lstFindings,
            {levelWord(finding.severity), QString::number(finding.line), QString::number(finding.column),
                finding.message});
        item->setIcon(LevelColumn, levelIcon(*style(), finding.severity));
        item->setData(LevelColumn, OffsetRole, finding.offset);
        item->setData(LevelColumn, LengthRole, finding.length);
        item->setToolTip(ProblemColumn, finding.message);
    }
}

// Another cog to serve makes that cog the one shown.
void frmCheck::followTarget()
{
    if (CogDocument* target = context_.hosts.targetCog(); target && target != shown_)
        showCog(*target);
}

void frmCheck::forgetClosedCog()
{
    lstFindings->clear();
    setWindowTitle(Texts::CogCheckTitle);
}

void frmCheck::goTo(QTreeWidgetItem* item)
{
    if (!shown_ || !item)
        return;
    CogTextEdit& text = shown_->text();
    text.select(item->data(LevelColumn, OffsetRole).toInt(), 0);
    text.ensureCursorVisible();
    WindowPlacement::keepClearOf(*this, text.selectionOnScreen());
    text.window()->activateWindow();
    text.setFocus();
}
