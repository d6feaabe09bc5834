/*
 * Adds editing help to a cog's text box as its child, its KeyAssist and an event filter on its
 * viewport. Caret moves refresh the call-tip, typed name characters refresh a completion popup
 * that is only created when first needed, and apply switches colouring, line numbers, call-tips
 * and completion on or off. Findings are drawn as box indicators, one per severity. Each
 * indicator's value is the 1-based index into findings_, which is how tooltips and findingAt turn
 * a position back into a message. Edits clear the indicators on the lines they touch and mark
 * those findings as no longer shown.
 */
#include "edit/CogAssist.h"

#include "check/CogLexer.h"
#include "check/DeclaredSymbols.h"
#include "edit/CogHighlighter.h"
#include "edit/KnownVerbs.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStringListModel>
#include <QToolTip>

namespace {

// Call-tips read back at most this many lines: a call rarely spans more, and typing in a long
// cog stays instant.
constexpr int CallTipLines = 40;
// The completion popup only opens once the word before the caret has at least this many
// characters.
constexpr int CompletionAfter = 3;
// A symbols section is far shorter; a text without a code section this early is no cog to assist.
constexpr int LinesBeforeCode = 5000;

bool isNameCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Packs the colour with red in the low byte, blue in the high byte. For example, pure red becomes
// 0x0000FF.
long colourValue(const QColor& colour)
{
    return long(colour.red()) | (long(colour.green()) << 8) | (long(colour.blue()) << 16);
}

// Each level has its own colour and line, so that the levels differ without colour too.
void defineUnderline(CogTextEdit& box, coglang::Severity severity)
{
    int style = QsciScintillaBase::INDIC_DOTS;
    QColor colour(QStringLiteral("#1e88e5"));
    switch (severity) {
    case coglang::Severity::Error:
        style = QsciScintillaBase::INDIC_SQUIGGLE;
        colour = QColor(QStringLiteral("#d50000"));
        break;
    case coglang::Severity::Warning:
        style = QsciScintillaBase::INDIC_DASH;
        colour = QColor(QStringLiteral("#ef6c00"));
        break;
    case coglang::Severity::Note:
        break;
    }
    const int indicator = CogAssist::indicatorOf(severity);
    box.SendScintilla(QsciScintillaBase::SCI_INDICSETSTYLE, indicator, long(style));
    box.SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, indicator, colourValue(colour));
}

// The order matters in findingIndexAt: where an error and a warning overlap, the error's message
// wins.
constexpr coglang::Severity Levels[] = {coglang::Severity::Error, coglang::Severity::Warning, coglang::Severity::Note};

}

// Parented to the box, so it is deleted with it, and of() can find it as a direct child.
CogAssist::CogAssist(CogTextEdit& box, const EditorSettings& settings)
    : QObject(&box)
    , box_(box)
{
    setObjectName(QStringLiteral("cogAssist"));
    box_.viewport()->installEventFilter(this);
    box_.setKeyAssist(this);
    for (const coglang::Severity level : Levels)
        defineUnderline(box_, level);
    connect(&box_, &QsciScintilla::cursorPositionChanged, this, &CogAssist::updateCallTip);
    connect(&box_, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char*, int length) { textModified(position, type, length); });
    connect(&box_, &CogTextEdit::lookChanged, this, [this] {
        if (highlighter_)
            highlighter_->setPalette(CogPalette::forBackground(box_.palette().color(QPalette::Base)));
    });
    apply(settings);
}

// The assist dies with its text box, whose parts may already be gone: it touches none of them.
CogAssist::~CogAssist() = default;

CogAssist* CogAssist::of(CogTextEdit& box)
{
    // The first direct child of this type, or null when the box has no assist.
    return box.findChild<CogAssist*>(QString(), Qt::FindDirectChildrenOnly);
}

void CogAssist::apply(const EditorSettings& settings)
{
    settings_ = settings;
    // Colours are removed before the highlighter is destroyed, so turning highlighting off leaves
    // plain text.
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
        // Switching completion off destroys the popup and the name model; the next typed name
        // builds them again.
        completer_->popup()->hide();
        delete completer_;
        completer_ = nullptr;
        delete completions_;
        completions_ = nullptr;
    }
}

bool CogAssist::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: the box may be in its destructor, where asking it for its viewport is
    // undefined, and no tooltip event comes then.
    if (event->type() == QEvent::ToolTip && watched == box_.viewport()) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int index = findingIndexAt(box_.positionAt(help->pos()));
        const QString message = index < 0 ? QString() : findings_.at(index).message;
        // A position without a finding, or with an empty message, falls through to the default
        // tooltip handling.
        if (!message.isEmpty()) {
            QToolTip::showText(help->globalPos(), message, box_.viewport());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// Lexes from the first line, carrying each line's end state into the next. It returns the first
// line whose end state is in the code section. It returns -1 once the text is past its end, or
// when no code section starts within LinesBeforeCode lines. This runs on every caret move and
// every name keystroke.
int CogAssist::codeBlock() const
{
    int state = coglang::initialLexState;
    const int lines = qMin(box_.lineCount(), LinesBeforeCode);
    for (int line = 0; line < lines; ++line) {
        state = coglang::lexCogLine(box_.lineText(line), state).endState;
        const coglang::LexSection section = coglang::sectionOfState(state);
        if (section == coglang::LexSection::Code)
            return line;
        if (section == coglang::LexSection::AfterEnd)
            return -1;
    }
    return -1;
}

void CogAssist::updateCallTip()
{
    if (!settings_.callTips)
        return;
    const int caretLine = box_.caretLine();
    std::optional<CallTip> tip;
    const int code = codeBlock();
    // Only lines after the code line can hold a call, so a caret on or before it gets no tip.
    if (code >= 0 && caretLine > code) {
        // The lines just before the caret, read as the start of a code section.
        const int first = qMax(code + 1, caretLine - CallTipLines);
        // The made-up header makes the context parser read the copied lines as code. The header is
        // 17 characters, so with the caret on the line right after code and at column 3,
        // caretInWindow is 20.
        QString window = QStringLiteral("symbols\nend\ncode\n");
        for (int line = first; line < caretLine; ++line)
            window += box_.lineText(line) + QLatin1Char('\n');
        const int caretInWindow = int(window.size()) + box_.caretColumn();
        window += box_.lineText(caretLine);
        tip = callTipAt(window, caretInWindow);
    }
    callTip_ = tip;
    if (tip) {
        const QRect caret = box_.positionRect(int(box_.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS)));
        const QPoint at = box_.viewport()->mapToGlobal(caret.bottomLeft());
        // Shown at the bottom-left corner of the caret's rectangle, so the tip sits just under the
        // line being typed.
        QToolTip::showText(at, tip->html(), &box_);
    } else {
        QToolTip::hideText();
    }
}

QString CogAssist::wordBeforeCaret() const
{
    const QString line = box_.lineText(box_.caretLine());
    // Walks back from the caret, clamped to the line's length, over letters, digits and
    // underscores.
    const int column = qMin(box_.caretColumn(), int(line.size()));
    int start = column;
    while (start > 0 && isNameCharacter(line.at(start - 1)))
        --start;
    return line.mid(start, column - start);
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
    // Steps through the popup's rows until setCurrentRow refuses one, then returns to the first
    // row.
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
    // Return, Enter and Tab insert the highlighted entry, or the current completion when nothing
    // is highlighted, and are consumed so the box adds no newline or tab.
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
    // A key whose text starts with a name character updates the popup, and so does Backspace.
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
        // The model and completer are children of the assist, so they go with it.
        connect(completer_, qOverload<const QString&>(&QCompleter::activated), this, &CogAssist::insertCompletion);
    }
    return *completer_;
}

void CogAssist::updateCompletion()
{
    const QString word = wordBeforeCaret();
    // A word shorter than CompletionAfter skips the lexing and hides the popup.
    const int code = word.size() < CompletionAfter ? -1 : codeBlock();
    if (code < 0 || box_.caretLine() <= code) {
        if (completer_)
            completer_->popup()->hide();
        return;
    }
    QCompleter& completer = this->completer();
    // The names on offer: verbs, and the symbols this cog declares (read from its symbols section).
    QString declarations;
    // The names on offer come from every line up to and including the code line, together with the
    // verb names.
    for (int line = 0; line <= code; ++line)
        declarations += box_.lineText(line) + QLatin1Char('\n');
    QStringList names = coglang::declaredSymbolNames(declarations);
    names += KnownVerbs::displayNames();
    completions_->setStringList(names);
    completer.setCompletionPrefix(word);
    // Matching ignores case, but the word counts as already complete only when the single match
    // equals it exactly.
    if (completer.completionCount() == 0
        || (completer.completionCount() == 1 && completer.currentCompletion() == word)) {
        completer.popup()->hide();
        return;
    }
    QRect at = box_.positionRect(int(box_.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS)));
    // Wide enough for the longest entry and the scroll bar.
    at.setWidth(completer.popup()->sizeHintForColumn(0) + completer.popup()->verticalScrollBar()->sizeHint().width());
    completer.complete(at);
}

void CogAssist::insertCompletion(const QString& completion)
{
    if (completion.isEmpty())
        return;
    const long caret = box_.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    // The word's length in UTF-8 bytes is taken back from the current position, so the selection
    // covers the word before the caret in the units SCI_SETSEL takes.
    const long wordBytes = long(wordBeforeCaret().toUtf8().size());
    box_.SendScintilla(QsciScintillaBase::SCI_SETSEL, caret - wordBytes, caret);
    box_.replaceSelection(completion);
    completer_->popup()->hide();
}

int CogAssist::indicatorOf(coglang::Severity severity)
{
    // Each severity gets its own container indicator, numbered from INDIC_CONTAINER.
    return QsciScintillaBase::INDIC_CONTAINER + int(severity);
}

int CogAssist::findingIndexAt(int boxPosition) const
{
    if (boxPosition < 0)
        return -1;
    for (const coglang::Severity level : Levels) {
        const int value = int(box_.SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, indicatorOf(level), long(boxPosition)));
        // An indicator value is the finding's index plus 1, and 0 means none. Findings no longer
        // shown are passed over.
        if (value > 0 && value <= findings_.size() && findings_.at(value - 1).shown)
            return value - 1;
    }
    return -1;
}

QString CogAssist::findingAt(int position) const
{
    // Converts the text offset to a box position before looking up the indicator.
    const int index = findingIndexAt(box_.boxPosition(position));
    return index < 0 ? QString() : findings_.at(index).message;
}

int CogAssist::underlinedFindings() const
{
    return int(std::count_if(findings_.begin(), findings_.end(), [](const Underline& underline) { return underline.shown; }));
}

void CogAssist::setFindings(const QVector<coglang::Finding>& findings)
{
    // The full list is kept in checkedFindings_; findings_ holds one underline per finding, in the
    // same order.
    checkedFindings_ = findings;
    checked_ = true;
    findings_.clear();
    const long length = box_.length();
    for (const coglang::Severity level : Levels) {
        box_.SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, indicatorOf(level));
        // Clears all three indicators over the whole box before the new findings are drawn.
        box_.SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0L, length);
    }
    QVector<qsizetype> bounds;
    QVector<int> order;
    for (int i = 0; i < findings.size(); ++i)
        order.append(i);
    // The box finds the positions of ascending offsets in one pass.
    std::sort(order.begin(), order.end(), [&findings](int a, int b) { return findings.at(a).offset < findings.at(b).offset; });
    // Negative offsets are read as 0.
    for (const int i : order)
        bounds.append(qMax(0, findings.at(i).offset));
    const QVector<int> starts = box_.boxPositions(bounds);
    QVector<int> startOf(findings.size());
    // Sends the converted starts back to their findings' original order.
    for (int k = 0; k < order.size(); ++k)
        startOf[order.at(k)] = starts.at(k);
    for (int i = 0; i < findings.size(); ++i) {
        const coglang::Finding& finding = findings.at(i);
        findings_.append({finding.severity, finding.message});
        int start = startOf.at(i);
        // A finding with a length below 1 still covers one character.
        int end = box_.boxPosition(qMax(0, finding.offset) + qMax(1, finding.length));
        // A finding at the very end of the text underlines its last character.
        if (end <= start && start > 0)
            start = int(box_.SendScintilla(QsciScintillaBase::SCI_POSITIONBEFORE, long(start)));
        if (end <= start)
            end = qMin(int(length), start + 1);
        // In an empty box nothing can be drawn, but the finding stays in findings_ so that the
        // indices keep matching.
        if (end <= start)
            continue;
        box_.SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, indicatorOf(finding.severity));
        // The value is the finding's position in findings_ plus 1, so 0 still means no finding.
        box_.SendScintilla(QsciScintillaBase::SCI_SETINDICATORVALUE, long(i + 1));
        box_.SendScintilla(QsciScintillaBase::SCI_INDICATORFILLRANGE, long(start), long(end - start));
    }
}

void CogAssist::textModified(int position, int type, int length)
{
    // Only insertions and deletions count; format and other changes leave the findings alone.
    if (findings_.isEmpty() || !(type & (QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT)))
        return;
    const long first = box_.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, long(position));
    const long last = box_.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION,
                                         long((type & QsciScintillaBase::SC_MOD_INSERTTEXT) ? position + length : position));
    const int from = int(box_.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, first));
    // Whole lines are cleared, from the start of the first line to the end of the last.
    const int to = int(box_.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, last));
    forgetFindingsIn(from, to);
}

void CogAssist::forgetFindingsIn(int from, int to)
{
    for (const coglang::Severity level : Levels) {
        const int indicator = indicatorOf(level);
        box_.SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, indicator);
        // Walks the indicator's runs from `from` to `to`. A run with a value is cleared whole,
        // even where it reaches outside the range, and its finding is marked as no longer shown.
        for (int at = from; at <= to;) {
            const int value = int(box_.SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, indicator, long(at)));
            const int runEnd = int(box_.SendScintilla(QsciScintillaBase::SCI_INDICATOREND, indicator, long(at)));
            if (value > 0) {
                const int runStart = int(box_.SendScintilla(QsciScintillaBase::SCI_INDICATORSTART, indicator, long(at)));
                if (value <= findings_.size())
                    findings_[value - 1].shown = false;
                box_.SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, long(runStart), long(runEnd - runStart));
            }
            // Stops if the run's end does not move forward, so the walk cannot loop in place at
            // the end of the text.
            if (runEnd <= at)
                break;
            at = runEnd;
        }
    }
}
