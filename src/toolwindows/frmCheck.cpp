/*
 * Lists the findings of one cog, held in the QPointer shown_, and keeps the list in step with that
 * cog. showCog connects the cog's signals: a new check relists, an edit moves the rows' lines and
 * columns, a save retitles, and closing the cog empties the window. Row i of lstFindings is always
 * finding i of shown_->findings(). Selection, goTo and the Fix buttons all rely on that index
 * match. The target cog's changes through ToolHosts drive followTarget, which calls showCog.
 */
#include "toolwindows/frmCheck.h"

#include "core/Texts.h"
#include "editor/CogDocument.h"
#include "editor/CogFixes.h"
#include "editor/CogTextEdit.h"
#include "services/WindowPlacement.h"
#include "toolwindows/ToolHosts.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <climits>

namespace {

// Column indices, in the same order as the header labels set in the constructor.
enum Column { LevelColumn, LineColumn, ColumnColumn, ProblemColumn };

// A cog with no local file shows the untitled name; otherwise it shows the file name without its
// folder.
QString cogName(const CogDocument& cog)
{
    const QString file = cog.LocalFile();
    return file.isEmpty() ? Texts::UntitledClassic : QFileInfo(file).fileName();
}

// Note is handled after the switch, so every severity yields a word.
QString levelWord(coglang::Severity severity)
{
    switch (severity) {
    case coglang::Severity::Error: return Texts::LevelError;
    case coglang::Severity::Warning: return Texts::LevelWarning;
    case coglang::Severity::Note: break;
    }
    return Texts::LevelNote;
}

// Uses the style's message-box icons, so the level looks the way the platform shows it.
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
    , lblCheck(new QLabel(this))
    , cmdFix(new QPushButton(Texts::CheckFix, this))
    , cmdFixAll(new QPushButton(Texts::CheckFixAll, this))
    , context_(context)
{
    setWindowTitle(Texts::CogCheckTitle);
    lstFindings->setObjectName(QStringLiteral("lstFindings"));
    lstFindings->setHeaderLabels(
        {Texts::CheckLevelHeader, Texts::CheckLineHeader, Texts::CheckColumnHeader, Texts::CheckProblemHeader});
    lstFindings->setRootIsDecorated(false);
    lstFindings->setUniformRowHeights(true);
    lstFindings->setAllColumnsShowFocus(true);
    lstFindings->setWordWrap(true);
    lblCheck->setObjectName(QStringLiteral("lblCheck"));
    lblCheck->setWordWrap(true);
    // Hidden until updateNote has something to say.
    lblCheck->hide();
    cmdFix->setObjectName(QStringLiteral("cmdFix"));
    cmdFixAll->setObjectName(QStringLiteral("cmdFixAll"));
    // Neither button is auto-default. Focus on a button must not make it the button Enter presses,
    // because pressing it changes the cog's text.
    cmdFix->setAutoDefault(false);
    cmdFixAll->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblCheck, 1);
    buttons->addWidget(cmdFix, 0, Qt::AlignTop);
    buttons->addWidget(cmdFixAll, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(lstFindings, 1);
    layout->addLayout(buttons);
    resize(640, 220);
    // Enter, and a double-click (or the platform's own way of choosing a row), jump to the finding.
    connect(lstFindings, &QTreeWidget::itemActivated, this, &frmCheck::goTo);
    connect(lstFindings, &QTreeWidget::currentItemChanged, this, &frmCheck::updateFixButtons);
    connect(cmdFix, &QPushButton::clicked, this, &frmCheck::fixSelected);
    connect(cmdFixAll, &QPushButton::clicked, this, &frmCheck::fixAllOfKind);
    // No cog is shown yet, so selectedFinding is nullptr and both buttons start disabled.
    updateFixButtons();
    connect(&context_.hosts, &ToolHosts::targetCogChanged, this, &frmCheck::followTarget);
    restorePlacement();
    // Shows the current target straight away, rather than waiting for its next change.
    followTarget();
}

// Disconnecting every signal of the old cog from this window stops its checks and edits from
// reaching the list. Showing the same cog again only relists.
void frmCheck::showCog(CogDocument& cog)
{
    if (shown_ != &cog) {
        if (shown_)
            shown_->disconnect(this);
        shown_ = &cog;
        connect(&cog, &CogDocument::checked, this, &frmCheck::listFindings);
        connect(&cog, &CogDocument::findingsEdited, this, &frmCheck::followEdits);
        connect(&cog, &CogDocument::savedStateChanged, this, &frmCheck::updateTitle);
        connect(&cog, &QObject::destroyed, this, &frmCheck::forgetClosedCog);
    }
    listFindings();
}

// Needs a shown cog: shown_ is dereferenced without a check. Updates are switched off and the rows
// are added in one call, so the list repaints once rather than once per finding.
void frmCheck::listFindings()
{
    updateTitle();
    lstFindings->setUpdatesEnabled(false);
    lstFindings->clear();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(shown_->findings().size());
    for (const PlacedFinding& placed : shown_->findings()) {
        const coglang::Finding& finding = placed.finding;
        // Line and column are computed now from the finding's place in the current text, not taken
        // from the check.
        auto* row = new QTreeWidgetItem({levelWord(finding.severity), QString::number(shown_->lineOf(placed)),
            QString::number(shown_->columnOf(placed)), finding.message});
        row->setIcon(LevelColumn, levelIcon(*style(), finding.severity));
        row->setToolTip(ProblemColumn, finding.message);
        rows.append(row);
    }
    lstFindings->addTopLevelItems(rows);
    // Sized once for what is listed: sizing to the contents at every change of a row would measure
    // rows again at every key.
    for (int column : {LevelColumn, LineColumn, ColumnColumn})
        lstFindings->resizeColumnToContents(column);
    lstFindings->setUpdatesEnabled(true);
    updateNote();
    updateFixButtons();
}

// When the number of findings changed, the rows can no longer be matched one to one, so the whole
// list is rebuilt. The current row is then clamped: row 7 with 5 rows left becomes row 4. NoUpdate
// moves the current row without selecting anything.
void frmCheck::followEdits(int from, int to, bool linesMoved)
{
    const QVector<PlacedFinding>& findings = shown_->findings();
    if (findings.size() != lstFindings->topLevelItemCount()) {
        // The user's row and scrolling stay where they were.
        const int currentRow = lstFindings->indexOfTopLevelItem(lstFindings->currentItem());
        const int scrolled = lstFindings->verticalScrollBar()->value();
        listFindings();
        if (currentRow >= 0 && lstFindings->topLevelItemCount() > 0)
            lstFindings->setCurrentItem(
                lstFindings->topLevelItem(qMin(currentRow, lstFindings->topLevelItemCount() - 1)), 0,
                QItemSelectionModel::NoUpdate);
        lstFindings->verticalScrollBar()->setValue(scrolled);
        return;
    }
    // Only the rows of findings the edit may have moved: from its line on, and past its last line
    // only when lines came or went.
    const CogTextEdit& text = shown_->text();
    const int movedFrom = int(text.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, long(text.lineAt(from))));
    const int movedTo = linesMoved
        ? INT_MAX
        : int(text.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, long(text.lineAt(to))));
    // The counts are equal here, so row i is finding i.
    for (int i = 0; i < findings.size(); ++i) {
        if (findings.at(i).start < movedFrom || findings.at(i).start > movedTo)
            continue;
        QTreeWidgetItem* row = lstFindings->topLevelItem(i);
        row->setText(LineColumn, QString::number(shown_->lineOf(findings.at(i))));
        row->setText(ColumnColumn, QString::number(shown_->columnOf(findings.at(i))));
    }
    updateNote();
    updateFixButtons();
}

void frmCheck::updateNote()
{
    QString note;
    // With findings listed and the check current, the list speaks for itself and the note stays
    // empty.
    switch (shown_->checkState()) {
    case CogDocument::CheckState::NotChecked: note = Texts::CheckNotChecked; break;
    case CogDocument::CheckState::Current:
        if (shown_->findings().isEmpty())
            note = Texts::CheckNoProblems;
        break;
    case CogDocument::CheckState::Edited:
        // While the cog is checked as it is typed, the next check is on its way.
        if (!shown_->checkPending())
            note = Texts::CheckOutOfDate;
        break;
    }
    lblCheck->setText(note);
    lblCheck->setVisible(!note.isEmpty());
}

void frmCheck::updateTitle()
{
    setWindowTitle(Texts::cogCheckTitle(cogName(*shown_)));
}

// Another cog to serve makes that cog the one shown.
void frmCheck::followTarget()
{
    // With no target, the last cog stays shown. The same target changes nothing.
    if (CogDocument* target = context_.hosts.targetCog(); target && target != shown_)
        showCog(*target);
}

void frmCheck::forgetClosedCog()
{
    // Once the list is empty, updateFixButtons finds no current row and disables both buttons.
    lstFindings->clear();
    lblCheck->hide();
    setWindowTitle(Texts::CogCheckTitle);
    updateFixButtons();
}

// Returns a pointer into the cog's findings. It holds only until the next check replaces them.
const PlacedFinding* frmCheck::selectedFinding() const
{
    const int row = lstFindings->indexOfTopLevelItem(lstFindings->currentItem());
    if (!shown_ || row < 0 || row >= shown_->findings().size())
        return nullptr;
    return &shown_->findings().at(row);
}

void frmCheck::updateFixButtons()
{
    const PlacedFinding* selected = selectedFinding();
    // A finding without a fix leaves both buttons disabled, even when the row is selected.
    const bool fixable = selected && selected->finding.fix;
    cmdFix->setEnabled(fixable);
    cmdFixAll->setEnabled(fixable);
    cmdFix->setToolTip(fixable ? selected->finding.fix->title : QString());
    cmdFixAll->setToolTip(fixable ? Texts::checkFixAllTip(coglang::ruleName(selected->finding.kind)) : QString());
}

void frmCheck::fixSelected()
{
    const PlacedFinding* selected = selectedFinding();
    if (!selected)
        return;
    // The row is taken before the change, because the cog's recheck may rebuild the list.
    const int row = lstFindings->indexOfTopLevelItem(lstFindings->currentItem());
    // A copy: checking the cog again replaces the findings.
    const PlacedFinding listed = *selected;
    CogFixes::fixFinding(*shown_, listed);
    selectRowAfterFix(row);
}

void frmCheck::fixAllOfKind()
{
    const PlacedFinding* selected = selectedFinding();
    if (!selected)
        return;
    const int row = lstFindings->indexOfTopLevelItem(lstFindings->currentItem());
    CogFixes::fixAllOfKind(*shown_, selected->finding.kind);
    selectRowAfterFix(row);
}

// Clamped to the new list. Example: the fixed row 3 was last of 4 and 3 rows remain, so qBound(0,
// 3, 2) selects row 2. Focus returns to the list so the keyboard can go on to the next finding.
void frmCheck::selectRowAfterFix(int row)
{
    const int rows = lstFindings->topLevelItemCount();
    if (rows > 0)
        lstFindings->setCurrentItem(lstFindings->topLevelItem(qBound(0, row, rows - 1)));
    updateFixButtons();
    lstFindings->setFocus();
}

// Moves this window off the selected place, then hands focus to the cog's own window so typing
// goes into the text.
void frmCheck::goTo(QTreeWidgetItem* item)
{
    if (!shown_ || !item)
        return;
    const int row = lstFindings->indexOfTopLevelItem(item);
    if (row < 0 || row >= shown_->findings().size())
        return;
    CogTextEdit& text = shown_->text();
    text.placeCaret(shown_->findings().at(row).start);
    text.ensureCursorVisible();
    WindowPlacement::keepClearOf(*this, text.selectionOnScreen());
    text.window()->activateWindow();
    text.setFocus();
}
