#include "editor/CogAssist.h"

#include "check/CogLexer.h"
#include "check/DeclaredSymbols.h"
#include "core/KnownVerbs.h"
#include "editor/CogHighlighter.h"
#include "editor/CogPalette.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QToolTip>

#include <algorithm>

namespace {

// Call-tips read back at most this many lines: a call rarely spans more, and typing in a long
// cog stays instant.
constexpr int CallTipLines = 40;
// How far from the caret a line is read for the call-tip and the word being typed, in bytes.
constexpr long CallTipReachBytes = 4096;
constexpr int CompletionAfter = 3;
constexpr int CompletionRows = 7;
constexpr char CompletionSeparator = '\n';
// A symbols section is far shorter; a text without a code section this early is no cog to assist.
constexpr int LinesBeforeCode = 5000;

bool isNameCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

long colourValue(const QColor& colour)
{
    return long(colour.red()) | (long(colour.green()) << 8) | (long(colour.blue()) << 16);
}

QColor blend(const QColor& from, const QColor& to, double share)
{
    const auto mix = [share](int a, int b) { return int(a + (b - a) * share + 0.5); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
}

// The order in which the box's list, ignoring case, looks names up: their bytes, with ASCII
// letters compared in upper case.
bool listsBefore(const QByteArray& a, const QByteArray& b)
{
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [&upper](char x, char y) {
        return static_cast<unsigned char>(upper(x)) < static_cast<unsigned char>(upper(y));
    });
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
    case coglang::Severity::Note: break;
    }
    const int indicator = CogAssist::indicatorOf(severity);
    box.SendScintilla(QsciScintillaBase::SCI_INDICSETSTYLE, indicator, long(style));
    box.SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, indicator, colourValue(colour));
}

constexpr coglang::Severity Levels[] = {coglang::Severity::Error, coglang::Severity::Warning, coglang::Severity::Note};

}

CogAssist::CogAssist(CogTextEdit& box, const EditorSettings& settings)
    : QObject(&box)
    , box_(box)
{
    setObjectName(QStringLiteral("cogAssist"));
    box_.viewport()->installEventFilter(this);
    box_.setKeyAssist(this);
    for (const coglang::Severity level : Levels)
        defineUnderline(box_, level);
    // The box's own completion list: matched without regard to case, so that choosing a name
    // writes it with the case the cog or the verb table gives it; a name in the case typed is
    // chosen first.
    box_.SendScintilla(QsciScintillaBase::SCI_AUTOCSETIGNORECASE, 1L);
    box_.SendScintilla(QsciScintillaBase::SCI_AUTOCSETCASEINSENSITIVEBEHAVIOUR,
        long(QsciScintillaBase::SC_CASEINSENSITIVEBEHAVIOUR_RESPECTCASE));
    box_.SendScintilla(QsciScintillaBase::SCI_AUTOCSETORDER, long(QsciScintillaBase::SC_ORDER_PRESORTED));
    box_.SendScintilla(QsciScintillaBase::SCI_AUTOCSETSEPARATOR, long(CompletionSeparator));
    box_.SendScintilla(QsciScintillaBase::SCI_AUTOCSETAUTOHIDE, 1L);
    box_.SendScintilla(QsciScintillaBase::SCI_AUTOCSETCHOOSESINGLE, 0L);
    box_.SendScintilla(QsciScintillaBase::SCI_AUTOCSETMAXHEIGHT, long(CompletionRows));
    colourCallTips();
    connect(&box_, &QsciScintilla::cursorPositionChanged, this, &CogAssist::updateCallTip);
    // The list closes the tip while it is shown; once it has gone, cancelled or chosen from (the box
    // tells before it closes it), the tip comes back.
    connect(&box_, &QsciScintillaBase::SCN_AUTOCCANCELLED, this, &CogAssist::updateCallTip, Qt::QueuedConnection);
    connect(&box_, &QsciScintillaBase::SCN_AUTOCCOMPLETED, this,
        [this] { QMetaObject::invokeMethod(this, &CogAssist::updateCallTip, Qt::QueuedConnection); });
    connect(&box_, &CogTextEdit::aboutToEdit, this, &CogAssist::forgetFindingsOnLines);
    connect(&box_, &CogTextEdit::lookChanged, this, [this] {
        colourCallTips();
        if (highlighter_)
            highlighter_->setPalette(CogPalette::forBackground(box_.palette().color(QPalette::Base)));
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
        highlighter_ =
            std::make_unique<CogHighlighter>(box_, CogPalette::forBackground(box_.palette().color(QPalette::Base)));
    else if (!settings.highlight && highlighter_) {
        highlighter_->removeColours();
        highlighter_.reset();
    }
    box_.setLineNumbersShown(settings.lineNumbers);
    if (!settings.callTips)
        hideCallTip();
    if (!settings.completion)
        hideCompletion();
}

bool CogAssist::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: the box may be in its destructor, where asking it for its viewport is
    // undefined, and no tooltip event comes then.
    if (event->type() == QEvent::ToolTip && watched == box_.viewport()) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int index = findingIndexAt(box_.positionAt(help->pos()));
        const QString message = index < 0 ? QString() : findings_.at(index).message;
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
    const int code = codeBlock();
    if (code < 0 || caretLine <= code) {
        hideCallTip();
        return;
    }
    // The lines just before the caret, read as the start of a code section; of a long line only
    // the part near the caret, so that a line of megabytes is not read on every move of the caret.
    const int first = qMax(code + 1, caretLine - CallTipLines);
    QString window = QStringLiteral("symbols\nend\ncode\n");
    for (int line = first; line < caretLine; ++line) {
        const long end = box_.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, long(line));
        window += textBetween(nearCaret(end, -CallTipReachBytes, line), end) + QLatin1Char('\n');
    }
    const int lineInWindow = int(window.size());
    const long caret = box_.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const long lineStart = nearCaret(caret, -CallTipReachBytes, caretLine);
    const QString beforeCaret = textBetween(lineStart, caret);
    const int caretColumn = int(beforeCaret.size());
    const QString line = beforeCaret + textBetween(caret, nearCaret(caret, CallTipReachBytes, caretLine));
    window += line;
    const std::optional<CallTip> tip = callTipAt(window, lineInWindow + caretColumn);
    if (!tip) {
        hideCallTip();
        return;
    }
    // The tip starts under the called name when that is on the caret's line, else under the
    // line's text, so that it stays put while the arguments are typed.
    int column = tip->nameStart - lineInWindow;
    if (column < 0) {
        column = 0;
        while (column < caretColumn && line.at(column).isSpace())
            ++column;
    }
    showCallTip(*tip, int(lineStart + line.left(column).toUtf8().size()));
}

long CogAssist::nearCaret(long position, long reach, int line) const
{
    // A character's first byte: a position of the box is never inside a character.
    if (reach < 0) {
        const long lineStart = box_.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, long(line));
        return position + reach <= lineStart
            ? lineStart
            : box_.SendScintilla(QsciScintillaBase::SCI_POSITIONAFTER, position + reach - 1);
    }
    const long lineEnd = box_.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, long(line));
    return position + reach >= lineEnd ? lineEnd
                                       : box_.SendScintilla(QsciScintillaBase::SCI_POSITIONAFTER, position + reach - 1);
}

QString CogAssist::textBetween(long from, long to) const
{
    const auto* bytes =
        reinterpret_cast<const char*>(box_.SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, from, to - from));
    return QString::fromUtf8(bytes, to - from);
}

void CogAssist::showCallTip(const CallTip& tip, int anchor)
{
    const bool shown = box_.SendScintilla(QsciScintillaBase::SCI_CALLTIPACTIVE) != 0;
    if (!shown || !callTip_ || callTip_->syntax != tip.syntax || callTipAnchor_ != anchor) {
        // Showing a tip would close the completion list: the tip waits until the list is gone.
        if (completionShown()) {
            hideCallTip();
            return;
        }
        const QByteArray text = tip.syntax.toUtf8();
        box_.SendScintilla(QsciScintillaBase::SCI_CALLTIPSHOW, static_cast<unsigned long>(anchor), text.constData());
        // Deleting back past the anchor, out of the call, closes the tip.
        box_.SendScintilla(QsciScintillaBase::SCI_CALLTIPSETPOSSTART, long(anchor));
    }
    long from = 0;
    long to = 0;
    if (const std::optional<CallTip::Span> argument = tip.argumentSpan()) {
        from = long(tip.syntax.left(argument->start).toUtf8().size());
        to = from + long(tip.syntax.mid(argument->start, argument->length).toUtf8().size());
    }
    box_.SendScintilla(QsciScintillaBase::SCI_CALLTIPSETHLT, from, to);
    callTip_ = tip;
    callTipAnchor_ = anchor;
}

void CogAssist::hideCallTip()
{
    if (box_.SendScintilla(QsciScintillaBase::SCI_CALLTIPACTIVE))
        box_.SendScintilla(QsciScintillaBase::SCI_CALLTIPCANCEL);
    callTip_.reset();
    callTipAnchor_ = -1;
}

std::optional<CallTip> CogAssist::callTip() const
{
    // The box closes its tip by itself on some keys and clicks.
    if (!box_.SendScintilla(QsciScintillaBase::SCI_CALLTIPACTIVE))
        return std::nullopt;
    return callTip_;
}

// The tip in the box's colours, a shade apart from the text, the current argument in the colour
// of verbs.
void CogAssist::colourCallTips()
{
    const QColor base = box_.palette().color(QPalette::Base);
    const QColor text = box_.palette().color(QPalette::Text);
    const QColor emphasis = CogPalette::forBackground(base).verb().foreground().color();
    box_.SendScintilla(QsciScintillaBase::SCI_CALLTIPSETBACK, colourValue(blend(base, text, 0.08)));
    box_.SendScintilla(QsciScintillaBase::SCI_CALLTIPSETFORE, colourValue(text));
    box_.SendScintilla(QsciScintillaBase::SCI_CALLTIPSETFOREHLT, colourValue(emphasis));
}

QString CogAssist::wordBeforeCaret() const
{
    const long caret = box_.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const int caretLine = int(box_.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, caret));
    const QString line = textBetween(nearCaret(caret, -CallTipReachBytes, caretLine), caret);
    const int column = int(line.size());
    int start = column;
    while (start > 0 && isNameCharacter(line.at(start - 1)))
        --start;
    return line.mid(start, column - start);
}

bool CogAssist::completionShown() const
{
    return box_.SendScintilla(QsciScintillaBase::SCI_AUTOCACTIVE) != 0;
}

QStringList CogAssist::completionCandidates() const
{
    return completionShown() ? completions_ : QStringList();
}

// The box's list takes its own keys (moving, Enter and Tab to choose, Esc to close) while it is
// shown; after each key the list is offered again or closed.
void CogAssist::afterKey(QKeyEvent* event)
{
    if (!settings_.completion)
        return;
    const QString typed = event->text();
    if (typed.isEmpty())
        return;
    if (isNameCharacter(typed.at(0)) || event->key() == Qt::Key_Backspace)
        updateCompletion();
    else
        hideCompletion();
}

void CogAssist::updateCompletion()
{
    const QString word = wordBeforeCaret();
    const int code = word.size() < CompletionAfter ? -1 : codeBlock();
    if (code < 0 || box_.caretLine() <= code) {
        hideCompletion();
        return;
    }
    // The names on offer: verbs, and the symbols this cog declares (read from its symbols section).
    QString declarations;
    for (int line = 0; line <= code; ++line)
        declarations += box_.lineText(line) + QLatin1Char('\n');
    QStringList names = coglang::declaredSymbolNames(declarations);
    names += KnownVerbs::displayNames();
    QVector<QPair<QByteArray, QString>> matches;
    for (const QString& name : std::as_const(names)) {
        if (name.startsWith(word, Qt::CaseInsensitive))
            matches.append({name.toUtf8(), name});
    }
    std::stable_sort(
        matches.begin(), matches.end(), [](const auto& a, const auto& b) { return listsBefore(a.first, b.first); });
    QStringList candidates;
    QByteArray list;
    for (const auto& match : std::as_const(matches)) {
        if (candidates.contains(match.second))
            continue;
        if (!list.isEmpty())
            list += CompletionSeparator;
        list += match.first;
        candidates.append(match.second);
    }
    if (candidates.isEmpty() || (candidates.size() == 1 && candidates.first() == word)) {
        hideCompletion();
        return;
    }
    // While the same names are on offer the list follows the typing by itself.
    if (completionShown() && candidates == completions_)
        return;
    completions_ = candidates;
    box_.SendScintilla(
        QsciScintillaBase::SCI_AUTOCSHOW, static_cast<unsigned long>(word.toUtf8().size()), list.constData());
}

void CogAssist::hideCompletion()
{
    if (completionShown())
        box_.SendScintilla(QsciScintillaBase::SCI_AUTOCCANCEL);
}

int CogAssist::indicatorOf(coglang::Severity severity)
{
    return QsciScintillaBase::INDIC_CONTAINER + int(severity);
}

int CogAssist::findingIndexAt(int boxPosition) const
{
    if (boxPosition < 0)
        return -1;
    for (const coglang::Severity level : Levels) {
        const int value =
            int(box_.SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, indicatorOf(level), long(boxPosition)));
        if (value > 0 && value <= findings_.size() && findings_.at(value - 1).shown)
            return value - 1;
    }
    return -1;
}

QString CogAssist::findingAt(int position) const
{
    const int index = findingIndexAt(box_.boxPosition(position));
    return index < 0 ? QString() : findings_.at(index).message;
}

int CogAssist::underlinedFindings() const
{
    return int(
        std::count_if(findings_.begin(), findings_.end(), [](const Underline& underline) { return underline.shown; }));
}

void CogAssist::underline(const QVector<PlacedFinding>& findings)
{
    findings_.clear();
    const long length = box_.length();
    for (const coglang::Severity level : Levels) {
        box_.SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, indicatorOf(level));
        box_.SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0L, length);
    }
    for (int i = 0; i < findings.size(); ++i) {
        const PlacedFinding& placed = findings.at(i);
        findings_.append({placed.finding.severity, placed.finding.message});
        int start = placed.start;
        int end = placed.end;
        // A finding at the very end of the text underlines its last character.
        if (end <= start && start >= length && start > 0)
            start = int(box_.SendScintilla(QsciScintillaBase::SCI_POSITIONBEFORE, long(start)));
        if (end <= start)
            end = qMin(int(length), start + 1);
        if (end <= start)
            continue;
        box_.SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, indicatorOf(placed.finding.severity));
        box_.SendScintilla(QsciScintillaBase::SCI_SETINDICATORVALUE, long(i + 1));
        box_.SendScintilla(QsciScintillaBase::SCI_INDICATORFILLRANGE, long(start), long(end - start));
    }
}

void CogAssist::forgetFindingsOnLines(int from, int to)
{
    if (findings_.isEmpty())
        return;
    const long first = box_.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, long(from));
    const long last = box_.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, long(to));
    forgetFindingsIn(int(box_.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, first)),
        int(box_.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, last)));
}

void CogAssist::forgetFindingsIn(int from, int to)
{
    for (const coglang::Severity level : Levels) {
        const int indicator = indicatorOf(level);
        box_.SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, indicator);
        for (int at = from; at <= to;) {
            const int value = int(box_.SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, indicator, long(at)));
            const int runEnd = int(box_.SendScintilla(QsciScintillaBase::SCI_INDICATOREND, indicator, long(at)));
            if (value > 0) {
                const int runStart =
                    int(box_.SendScintilla(QsciScintillaBase::SCI_INDICATORSTART, indicator, long(at)));
                if (value <= findings_.size())
                    findings_[value - 1].shown = false;
                box_.SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, long(runStart), long(runEnd - runStart));
            }
            if (runEnd <= at)
                break;
            at = runEnd;
        }
    }
}
