#include "editor/CogHighlighter.h"

#include "core/KnownVerbs.h"
#include "editor/CogTextEdit.h"

#include <QByteArray>

using coglang::TokenKind;

namespace {

// The style of plain text: the box's own font and colours.
constexpr int PlainStyle = 0;
// How far past the coloured text the box may ask before the request counts as a jump.
constexpr long NearBytes = 256 * 1024;
// Of a line longer than any cog's, only the start is coloured: the rest shows plain, and a key
// typed into it does not read megabytes again.
constexpr long LongLineBytes = 16 * 1024;
// Enough remembered states for the places a user jumps between.
constexpr std::size_t MaxStatesAhead = 256;
// How far apart the states learnt on the way to a jump are kept.
constexpr long ScanStepBytes = 4 * 1024 * 1024;
// Plain text too, kept apart from PlainStyle only to cut a long line into short runs: blanks, and
// digits in turn in one of two, so that every run is one the box has measured before.
constexpr int PlainBlankStyle = int(TokenKind::OutsideText) + 3;
constexpr int PlainDigitStyles[] = {PlainBlankStyle + 1, PlainBlankStyle + 2};

long colourValue(const QColor& colour)
{
    return long(colour.red()) | (long(colour.green()) << 8) | (long(colour.blue()) << 16);
}

}

CogHighlighter::CogHighlighter(CogTextEdit& box, const CogPalette& palette)
    : box_(box)
    , palette_(palette)
{
    defineStyles();
    connect(&box_, &QsciScintillaBase::SCN_STYLENEEDED, this, &CogHighlighter::colourUpTo);
    connect(&box_, &CogTextEdit::lookChanged, this, &CogHighlighter::defineStyles);
    connect(&box_, &CogTextEdit::aboutToEdit, this, &CogHighlighter::forgetStatesAfter);
    box_.SendScintilla(QsciScintillaBase::SCI_SETLEXER, QsciScintillaBase::SCLEX_CONTAINER);
    box_.SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, 0L);
    box_.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, 0L);
    box_.update();
}

void CogHighlighter::removeColours()
{
    disconnect(&box_, nullptr, this, nullptr);
    statesAhead_.clear();
    box_.SendScintilla(QsciScintillaBase::SCI_SETLEXER, QsciScintillaBase::SCLEX_NULL);
    box_.SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, 0L);
    box_.SendScintilla(QsciScintillaBase::SCI_SETSTYLING, box_.length(), long(PlainStyle));
}

void CogHighlighter::setPalette(const CogPalette& palette)
{
    palette_ = palette;
    defineStyles();
}

void CogHighlighter::defineStyles()
{
    auto define = [this](int style, const QTextCharFormat& format) {
        const QFont font = box_.font();
        box_.SendScintilla(QsciScintillaBase::SCI_STYLESETFORE, style, colourValue(format.foreground().color()));
        box_.SendScintilla(
            QsciScintillaBase::SCI_STYLESETBOLD, style, long(format.fontWeight() >= QFont::Bold || font.bold()));
        box_.SendScintilla(QsciScintillaBase::SCI_STYLESETITALIC, style, long(format.fontItalic() || font.italic()));
    };
    for (int kind = 0; kind <= int(TokenKind::OutsideText); ++kind) {
        const QTextCharFormat format = palette_.format(TokenKind(kind));
        if (format.hasProperty(QTextFormat::ForegroundBrush))
            define(styleOf(TokenKind(kind)), format);
    }
    define(verbStyle(), palette_.verb());
    box_.update();
}

void CogHighlighter::colourUpTo(int position)
{
    const long endStyled = box_.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED);
    const int lastLine = int(box_.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, long(position)));
    if (position - endStyled <= NearBytes) {
        colourLines(int(box_.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, endStyled)), lastLine, true);
        return;
    }
    // A jump far past the coloured text (Ctrl+End, the scroll bar, a line number): only the lines in
    // view are coloured. The box's mark of what is coloured stays where the colouring from the top
    // ends, so that the box asks again for whatever it shows beyond it.
    const int firstVisible = int(qMin(box_.SendScintilla(QsciScintillaBase::SCI_DOCLINEFROMVISIBLE,
                                          box_.SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE)),
        long(lastLine)));
    const int stateAfter = colourLines(firstVisible, lastLine, false);
    box_.SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, endStyled);
    rememberStateAhead(lastLine + 1, stateAfter);
}

void CogHighlighter::rememberStateAhead(int line, int state)
{
    if (statesAhead_.size() >= MaxStatesAhead)
        statesAhead_.clear();
    statesAhead_[line] = state;
}

void CogHighlighter::forgetStatesAfter(int position)
{
    const int line = int(box_.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, long(position)));
    statesAhead_.erase(statesAhead_.upper_bound(line), statesAhead_.end());
}

int CogHighlighter::stateBefore(int line)
{
    if (line <= 0)
        return coglang::initialLexState;
    auto storedBefore = [this](int above) {
        const long stored = above > 0 ? box_.SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, above - 1) : 0;
        // Stored one up: 0 is a line never coloured.
        return stored > 0 ? int(stored - 1) : coglang::initialLexState;
    };
    // The lines above the mark were coloured one after the other, so their states are exact.
    const int frontier = int(box_.SendScintilla(
        QsciScintillaBase::SCI_LINEFROMPOSITION, box_.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED)));
    if (line <= frontier)
        return storedBefore(line);
    int fromLine = frontier;
    int state = storedBefore(frontier);
    auto known = statesAhead_.upper_bound(line);
    if (known != statesAhead_.begin() && (--known)->first > fromLine) {
        fromLine = known->first;
        state = known->second;
    }
    // The states met on the way are kept every few megabytes, so that going back up from a jump
    // does not pass over the same text again.
    while (fromLine < line) {
        const long from = box_.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, fromLine);
        int toLine = line;
        if (box_.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line) - from > ScanStepBytes) {
            toLine = qMax(
                fromLine + 1, int(box_.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, from + ScanStepBytes)));
        }
        const long to = box_.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, toLine);
        const auto* bytes =
            reinterpret_cast<const char*>(box_.SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, from, to - from));
        state = coglang::lexStateAfter(bytes, to - from, state, LongLineBytes);
        fromLine = toLine;
        rememberStateAhead(fromLine, state);
    }
    return state;
}

int CogHighlighter::colourLines(int firstLine, int lastLine, bool keepStates)
{
    int state = stateBefore(firstLine);
    const int lineCount = int(box_.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT));
    const long rangeStart = box_.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, firstLine);
    const long rangeEnd = lastLine + 1 < lineCount
        ? box_.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, lastLine + 1)
        : long(box_.length());
    const auto* bytes = reinterpret_cast<const char*>(
        box_.SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, rangeStart, rangeEnd - rangeStart));
    // The styles of the whole range, handed to the box at once.
    QByteArray styles(rangeEnd - rangeStart, char(PlainStyle));
    QVector<int> byteAt;
    long start = rangeStart;
    for (int line = firstLine; line <= lastLine && start < rangeEnd; ++line) {
        long textEnd = start;
        while (textEnd < rangeEnd && bytes[textEnd - rangeStart] != '\r' && bytes[textEnd - rangeStart] != '\n')
            ++textEnd;
        long end = textEnd;
        if (end < rangeEnd && bytes[end - rangeStart] == '\r')
            ++end;
        if (end < rangeEnd && bytes[end - rangeStart] == '\n')
            ++end;
        const long lexedEnd =
            start + coglang::lexedLength(bytes + (start - rangeStart), textEnd - start, LongLineBytes);
        const QString text = QString::fromUtf8(bytes + (start - rangeStart), lexedEnd - start);
        // Where each character of the line starts among its bytes.
        byteAt.resize(text.size() + 1);
        int offset = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            byteAt[i] = offset;
            const char16_t c = text.at(i).unicode();
            offset += c < 0x80 ? 1 : c < 0x800 ? 2 : QChar::isSurrogate(c) ? 2 : 3;
        }
        byteAt[text.size()] = offset;
        const coglang::LexedLine lexed = coglang::lexCogLine(text, state);
        char* lineStyles = styles.data() + (start - rangeStart);
        // The blanks and digits of the uncoloured rest get styles of their own that look plain:
        // the box measures text in runs of one style, and short runs it has measured before cost it
        // nothing, where every number would be a run of its own to measure.
        for (long at = lexedEnd; at < textEnd; ++at) {
            const char c = bytes[at - rangeStart];
            if (c == ' ' || c == '\t')
                lineStyles[at - start] = char(PlainBlankStyle);
            else if (c >= '0' && c <= '9')
                lineStyles[at - start] = char(PlainDigitStyles[at & 1]);
        }
        for (const coglang::LexToken& token : lexed.tokens) {
            int style = PlainStyle;
            if (token.kind == TokenKind::Identifier) {
                if (KnownVerbs::contains(QStringView(text).mid(token.start, token.length).toString().toLower()))
                    style = verbStyle();
            } else if (token.kind != TokenKind::Operator
                && palette_.format(token.kind).hasProperty(QTextFormat::ForegroundBrush)) {
                style = styleOf(token.kind);
            }
            if (style == PlainStyle)
                continue;
            const int from = byteAt.at(qBound(0, token.start, int(text.size())));
            const int to = byteAt.at(qBound(0, token.start + token.length, int(text.size())));
            for (int i = from; i < to; ++i)
                lineStyles[i] = char(style);
        }
        state = lexed.endState;
        // Stored one up: 0 is a line never coloured.
        if (keepStates)
            box_.SendScintilla(QsciScintillaBase::SCI_SETLINESTATE, line, long(state) + 1);
        start = end;
    }
    box_.SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, rangeStart);
    box_.SendScintilla(
        QsciScintillaBase::SCI_SETSTYLINGEX, static_cast<unsigned long>(styles.size()), styles.constData());
    return state;
}
