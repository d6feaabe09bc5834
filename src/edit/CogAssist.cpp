#include "edit/CogAssist.h"

#include "check/CogLexer.h"
#include "check/DeclaredSymbols.h"
#include "document/FormatOnlyScope.h"
#include "edit/CogHighlighter.h"
#include "edit/KnownVerbs.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStringListModel>
#include <QTextBlock>
#include <QToolTip>

namespace {

// Call-tips read back at most this many lines: a call rarely spans more, and typing in a long
// cog stays instant.
constexpr int CallTipLines = 40;
constexpr int CompletionAfter = 3;
// A symbols section is far shorter; a text without a code section this early is no cog to assist.
constexpr int LinesBeforeCode = 5000;

bool isNameCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Each level has its own colour and line, so that the levels differ without colour too.
void setUnderline(QTextCharFormat& format, coglang::Severity severity)
{
    switch (severity) {
    case coglang::Severity::Error:
        format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        format.setUnderlineColor(QColor(QStringLiteral("#d50000")));
        return;
    case coglang::Severity::Warning:
        format.setUnderlineStyle(QTextCharFormat::DashUnderline);
        format.setUnderlineColor(QColor(QStringLiteral("#ef6c00")));
        return;
    case coglang::Severity::Note:
        break;
    }
    format.setUnderlineStyle(QTextCharFormat::DotLine);
    format.setUnderlineColor(QColor(QStringLiteral("#1e88e5")));
}

}

CogAssist::CogAssist(CogTextEdit& box, const EditorSettings& settings)
    : QObject(&box)
    , box_(box)
{
    setObjectName(QStringLiteral("cogAssist"));
    box_.installEventFilter(this);
    box_.viewport()->installEventFilter(this);
    box_.setKeyAssist(this);
    connect(&box_, &QPlainTextEdit::cursorPositionChanged, this, &CogAssist::updateCallTip);
    connect(box_.document(), &QTextDocument::contentsChange, this, [this](int position, int removed, int added) {
        if (!FormatOnlyScope::active() && (removed || added) && !findings_.isEmpty())
            forgetFindingsIn(position, qMax(removed, added));
    });
    apply(settings);
}

// The assist dies with its text box, whose parts may already be gone: it touches none of them.
CogAssist::~CogAssist() = default;

CogAssist* CogAssist::of(CogTextEdit& box)
{
    return box.findChild<CogAssist*>(QString(), Qt::FindDirectChildrenOnly);
}

void CogAssist::apply(const EditorSettings& settings)
{
    settings_ = settings;
    if (settings.highlight && !highlighter_)
        highlighter_ = std::make_unique<CogHighlighter>(box_, CogPalette::forBackground(box_.palette().color(QPalette::Base)));
    else if (!settings.highlight && highlighter_) {
        highlighter_->removeColours();
        highlighter_.reset();
    }
    box_.setLineNumbersShown(settings.lineNumbers);
    if (!settings.callTips) {
        callTip_.reset();
        QToolTip::hideText();
    }
    // The completer itself is made the first time a name is typed.
    if (!settings.completion && completer_) {
        completer_->popup()->hide();
        delete completer_;
        completer_ = nullptr;
        delete completions_;
        completions_ = nullptr;
    }
}

bool CogAssist::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &box_ && event->type() == QEvent::PaletteChange && highlighter_)
        highlighter_->setPalette(CogPalette::forBackground(box_.palette().color(QPalette::Base)));
    // The type first: the box may be in its destructor, where asking it for its viewport is
    // undefined, and no tooltip event comes then.
    if (event->type() == QEvent::ToolTip && watched == box_.viewport()) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString message = findingAt(box_.cursorForPosition(help->pos()).position());
        if (!message.isEmpty()) {
            QToolTip::showText(help->globalPos(), message, box_.viewport());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

int CogAssist::codeBlock() const
{
    int state = coglang::initialLexState;
    for (QTextBlock block = box_.document()->begin(); block.isValid() && block.blockNumber() < LinesBeforeCode;
         block = block.next()) {
        state = coglang::lexCogLine(block.text(), state).endState;
        const coglang::LexSection section = coglang::sectionOfState(state);
        if (section == coglang::LexSection::Code)
            return block.blockNumber();
        if (section == coglang::LexSection::AfterEnd)
            return -1;
    }
    return -1;
}

void CogAssist::updateCallTip()
{
    if (!settings_.callTips)
        return;
    const QTextCursor caret = box_.textCursor();
    const QTextBlock caretBlock = caret.block();
    std::optional<CallTip> tip;
    const int code = codeBlock();
    if (code >= 0 && caretBlock.blockNumber() > code) {
        // The lines just before the caret, read as the start of a code section.
        QTextBlock first = caretBlock;
        for (int i = 0; i < CallTipLines && first.previous().isValid() && first.previous().blockNumber() > code; ++i)
            first = first.previous();
        QString window = QStringLiteral("symbols\nend\ncode\n");
        for (QTextBlock block = first; block != caretBlock; block = block.next())
            window += block.text() + QLatin1Char('\n');
        const int caretInWindow = int(window.size()) + caret.positionInBlock();
        window += caretBlock.text();
        tip = callTipAt(window, caretInWindow);
    }
    callTip_ = tip;
    if (tip) {
        const QPoint at = box_.viewport()->mapToGlobal(box_.cursorRect().bottomLeft());
        QToolTip::showText(at, tip->html(), &box_);
    } else {
        QToolTip::hideText();
    }
}

QString CogAssist::wordBeforeCaret() const
{
    const QTextCursor caret = box_.textCursor();
    const QString line = caret.block().text();
    int start = caret.positionInBlock();
    while (start > 0 && isNameCharacter(line.at(start - 1)))
        --start;
    return line.mid(start, caret.positionInBlock() - start);
}

bool CogAssist::completionShown() const
{
    return completer_ && completer_->popup()->isVisible();
}

QStringList CogAssist::completionCandidates() const
{
    QStringList result;
    if (!completer_)
        return result;
    for (int i = 0; completer_->setCurrentRow(i); ++i)
        result.append(completer_->currentCompletion());
    completer_->setCurrentRow(0);
    return result;
}

bool CogAssist::beforeKey(QKeyEvent* event)
{
    if (!completionShown())
        return false;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab: {
        const QModelIndex current = completer_->popup()->currentIndex();
        insertCompletion(current.isValid() ? current.data().toString() : completer_->currentCompletion());
        return true;
    }
    case Qt::Key_Escape:
        completer_->popup()->hide();
        return true;
    default:
        return false;
    }
}

void CogAssist::afterKey(QKeyEvent* event)
{
    if (!settings_.completion)
        return;
    const QString typed = event->text();
    const bool editsName = !typed.isEmpty() && (isNameCharacter(typed.at(0)) || event->key() == Qt::Key_Backspace);
    if (editsName)
        updateCompletion();
    else if (completer_ && event->key() != Qt::Key_Shift && event->key() != Qt::Key_Control)
        completer_->popup()->hide();
}

QCompleter& CogAssist::completer()
{
    if (!completer_) {
        completions_ = new QStringListModel(this);
        completer_ = new QCompleter(completions_, this);
        completer_->setWidget(&box_);
        completer_->setCaseSensitivity(Qt::CaseInsensitive);
        completer_->setCompletionMode(QCompleter::PopupCompletion);
        connect(completer_, qOverload<const QString&>(&QCompleter::activated), this, &CogAssist::insertCompletion);
    }
    return *completer_;
}

void CogAssist::updateCompletion()
{
    const QString word = wordBeforeCaret();
    const int code = word.size() < CompletionAfter ? -1 : codeBlock();
    if (code < 0 || box_.textCursor().blockNumber() <= code) {
        if (completer_)
            completer_->popup()->hide();
        return;
    }
    QCompleter& completer = this->completer();
    // The names on offer: verbs, and the symbols this cog declares (read from its symbols section).
    QString declarations;
    for (QTextBlock block = box_.document()->begin(); block.isValid() && block.blockNumber() <= code; block = block.next())
        declarations += block.text() + QLatin1Char('\n');
    QStringList names = coglang::declaredSymbolNames(declarations);
    names += KnownVerbs::displayNames();
    completions_->setStringList(names);
    completer.setCompletionPrefix(word);
    if (completer.completionCount() == 0
        || (completer.completionCount() == 1 && completer.currentCompletion() == word)) {
        completer.popup()->hide();
        return;
    }
    QRect at = box_.cursorRect();
    at.setWidth(completer.popup()->sizeHintForColumn(0) + completer.popup()->verticalScrollBar()->sizeHint().width());
    completer.complete(at);
}

void CogAssist::insertCompletion(const QString& completion)
{
    if (completion.isEmpty())
        return;
    QTextCursor cursor = box_.textCursor();
    cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, int(wordBeforeCaret().size()));
    cursor.insertText(completion);
    box_.setTextCursor(cursor);
    completer_->popup()->hide();
}

QString CogAssist::findingAt(int position) const
{
    for (const Underline& underline : findings_) {
        if (position >= underline.range.selectionStart() && position < underline.range.selectionEnd())
            return underline.message;
    }
    return {};
}

void CogAssist::setFindings(const QVector<coglang::Finding>& findings)
{
    checkedFindings_ = findings;
    checked_ = true;
    findings_.clear();
    QTextDocument* document = box_.document();
    const int last = document->characterCount() - 1;
    for (const coglang::Finding& finding : findings) {
        QTextCursor range(document);
        const int start = qBound(0, finding.offset, last);
        range.setPosition(start);
        range.setPosition(qBound(start, finding.offset + qMax(1, finding.length), last), QTextCursor::KeepAnchor);
        // A finding at the very end of the text underlines its last character.
        if (!range.hasSelection() && start > 0) {
            range.setPosition(start - 1);
            range.setPosition(start, QTextCursor::KeepAnchor);
        }
        findings_.append({range, finding.severity, finding.message});
    }
    showFindings();
}

void CogAssist::forgetFindingsIn(int position, int length)
{
    QTextDocument* document = box_.document();
    const int firstLine = document->findBlock(position).blockNumber();
    const int lastLine = document->findBlock(position + length).blockNumber();
    const int before = int(findings_.size());
    findings_.erase(std::remove_if(findings_.begin(), findings_.end(),
                                   [&](const Underline& underline) {
                                       const int line = underline.range.block().blockNumber();
                                       return line >= firstLine && line <= lastLine;
                                   }),
                    findings_.end());
    if (findings_.size() != before)
        showFindings();
}

void CogAssist::showFindings()
{
    QList<QTextEdit::ExtraSelection> selections;
    for (const Underline& underline : findings_) {
        QTextEdit::ExtraSelection selection;
        selection.cursor = underline.range;
        setUnderline(selection.format, underline.severity);
        selections.append(selection);
    }
    box_.setExtraSelections(selections);
}
