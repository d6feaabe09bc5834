#include "check/CogLexer.h"

#include "check/CodeScanner.h"
#include "check/CogNames.h"
#include "check/ConfigLine.h"

#include <QtAlgorithms>
#include <QtEndian>

#include <algorithm>
#include <cstdint>

namespace coglang {

namespace {

enum class OpenLiteral { None, String, Vector };
enum class Join { None, Comment, Content };

// Everything one line hands to the next, packed into the int a highlighter stores per line.
struct LexState {
    LexSection section = LexSection::BeforeSymbols;
    bool flagsSeen = false;
    OpenLiteral literal = OpenLiteral::None;
    // A backslash at the end of a line before "code" joins the next line to it.
    Join join = Join::None;
    int wordsBefore = 0;      // words of the joined line on earlier lines (2 means two or more)
    bool ignoredLine = false; // the joined line's type is unknown
    bool messageLine = false; // the joined line declares a message

    static LexState unpack(int packed)
    {
        LexState state;
        if (packed < 0)
            return state;
        state.section = LexSection(packed & 0x7);
        state.flagsSeen = packed & 0x8;
        state.literal = OpenLiteral((packed >> 4) & 0x3);
        state.join = Join((packed >> 6) & 0x3);
        state.wordsBefore = (packed >> 8) & 0x3;
        state.ignoredLine = packed & 0x400;
        state.messageLine = packed & 0x800;
        return state;
    }

    int pack() const
    {
        return int(section) | (flagsSeen ? 0x8 : 0) | (int(literal) << 4) | (int(join) << 6)
            | (qMin(wordsBefore, 2) << 8) | (ignoredLine ? 0x400 : 0) | (messageLine ? 0x800 : 0);
    }
};

bool looksNumeric(QStringView text)
{
    if (text.isEmpty())
        return false;
    int pos = text.front() == QLatin1Char('-') || text.front() == QLatin1Char('+') ? 1 : 0;
    if (pos >= text.size())
        return false;
    const CodeToken number = scanCodeToken(text, pos, QuoteMode::SingleLine);
    return (number.kind == CodeTokenKind::Integer || number.kind == CodeTokenKind::Float)
        && number.start + number.length == text.size();
}

QChar nextNonBlank(QStringView line, int pos)
{
    while (pos < line.size() && isCodeWhitespace(line.at(pos)))
        ++pos;
    return pos < line.size() ? line.at(pos) : QChar();
}

class LineLexer {
public:
    LineLexer(QStringView line, LexState state)
        : line_(line)
        , state_(state)
    {
    }

    LexedLine run()
    {
        if (state_.section == LexSection::Code)
            lexCode(0);
        else if (state_.section == LexSection::AfterEnd)
            outsideText(0);
        else
            lexConfigLine();
        return {tokens_, state_.pack()};
    }

private:
    void add(int start, int length, TokenKind kind, bool opensCall = false)
    {
        if (length > 0)
            tokens_.append({start, length, kind, opensCall});
    }

    // The non-blank part of the line from pos on, as one token.
    void outsideText(int pos)
    {
        int end = int(line_.size());
        while (pos < end && line_.at(pos).isSpace())
            ++pos;
        while (end > pos && line_.at(end - 1).isSpace())
            --end;
        add(pos, end - pos, TokenKind::OutsideText);
    }

    // --- up to the "code" line -----------------------------------------------------------------

    void lexConfigLine()
    {
        const bool joinsNext = continuesOnNextLine(line_);
        if (state_.join == Join::Comment || (state_.join == Join::None && isSkippedConfigLine(line_))) {
            if (!line_.trimmed().isEmpty())
                add(0, int(line_.size()), TokenKind::Comment);
            state_.join = joinsNext ? Join::Comment : Join::None;
            return;
        }
        const int commentStart = configCommentStart(line_);
        QStringView content = commentStart < 0 ? line_ : line_.left(commentStart);
        if (commentStart < 0 && joinsNext)
            content.chop(1);
        const QVector<ConfigToken> words = splitConfigWords(content);
        if (state_.join == Join::None) {
            state_.wordsBefore = 0;
            state_.ignoredLine = false;
            state_.messageLine = false;
        }
        const LexSection sectionAtStart = state_.section;
        int wordsEnd = int(content.size());
        for (int i = 0; i < words.size(); ++i) {
            if (state_.section == LexSection::Code) {
                // The rest of the "code" line is discarded.
                wordsEnd = words.at(i).start;
                add(wordsEnd, int(content.size()) - wordsEnd, TokenKind::OutsideText);
                break;
            }
            if (sectionAtStart != state_.section) {
                add(words.at(i).start, words.at(i).length, TokenKind::Ignored);
                continue;
            }
            lexWord(words.at(i), state_.wordsBefore + i);
        }
        addSeparators(content.left(wordsEnd));
        if (commentStart >= 0)
            add(commentStart, int(line_.size()) - commentStart, TokenKind::Comment);
        if (state_.section == LexSection::Code || !joinsNext) {
            state_.join = Join::None;
            return;
        }
        state_.join = commentStart >= 0 ? Join::Comment : Join::Content;
        state_.wordsBefore = qMin(2, state_.wordsBefore + int(words.size()));
    }

    void addSeparators(QStringView content)
    {
        for (int i = 0; i < content.size(); ++i) {
            if (content.at(i) == QLatin1Char(','))
                add(i, 1, TokenKind::Operator);
        }
        std::sort(
            tokens_.begin(), tokens_.end(), [](const LexToken& a, const LexToken& b) { return a.start < b.start; });
    }

    void lexWord(const ConfigToken& word, int wordIndex)
    {
        const QString key = line_.mid(word.start, word.keyLength()).toString().toLower();
        switch (state_.section) {
        case LexSection::BeforeSymbols:
            if (wordIndex > 0) {
                add(word.start, word.length, lineRejected_ ? TokenKind::OutsideText : TokenKind::Ignored);
            } else if (key == QLatin1String("flags") && !state_.flagsSeen) {
                state_.flagsSeen = true;
                add(word.start, word.keyLength() + (word.hasValue() ? 1 : 0), TokenKind::SectionKeyword);
                add(word.valueStart(), word.valueLength(), TokenKind::Number);
            } else if (key == QLatin1String("symbols") && !word.hasValue()) {
                add(word.start, word.length, TokenKind::SectionKeyword);
                state_.section = LexSection::Symbols;
            } else {
                add(word.start, word.length, TokenKind::OutsideText);
                lineRejected_ = true;
            }
            return;
        case LexSection::Symbols: lexDeclarationWord(word, wordIndex, key); return;
        case LexSection::BetweenSections:
            if (wordIndex == 0 && key == QLatin1String("code") && !word.hasValue()) {
                add(word.start, word.length, TokenKind::SectionKeyword);
                state_.section = LexSection::Code;
                state_.join = Join::None;
            } else {
                add(word.start, word.length, TokenKind::OutsideText);
            }
            return;
        case LexSection::Code:
        case LexSection::AfterEnd: return;
        }
    }

    void lexDeclarationWord(const ConfigToken& word, int wordIndex, const QString& key)
    {
        if (wordIndex == 0) {
            if (key == QLatin1String("end")) {
                add(word.start, word.length, TokenKind::SectionKeyword);
                state_.section = LexSection::BetweenSections;
            } else if (key == QLatin1String("code") && !word.hasValue()) {
                // No "end" before "code": coloured as the checker reads it, which reports the mistake.
                add(word.start, word.length, TokenKind::SectionKeyword);
                state_.section = LexSection::Code;
            } else if (const auto typeClass = symbolTypeClass(key)) {
                add(word.start, word.length, TokenKind::SymbolType);
                state_.messageLine = *typeClass == SymbolTypeClass::Message;
            } else {
                add(word.start, word.length, TokenKind::Ignored);
                state_.ignoredLine = true;
            }
            return;
        }
        if (state_.ignoredLine) {
            add(word.start, word.length, TokenKind::Ignored);
            return;
        }
        if (wordIndex == 1) {
            const bool message = state_.messageLine && isJediKnightMessage(key);
            add(word.start, word.keyLength(), message ? TokenKind::MessageName : TokenKind::Identifier);
            addValue(word);
            return;
        }
        if (isSymbolExtension(key)) {
            add(word.start, word.keyLength(), TokenKind::SymbolExtension);
            addValue(word);
        } else {
            add(word.start, word.length, TokenKind::Ignored);
        }
    }

    // The "=" of a word and the value after it.
    void addValue(const ConfigToken& word)
    {
        if (!word.hasValue())
            return;
        add(word.start + word.equalsOffset, 1, TokenKind::Operator);
        const QStringView value = line_.mid(word.valueStart(), word.valueLength());
        add(word.valueStart(), word.valueLength(), looksNumeric(value) ? TokenKind::Number : TokenKind::SymbolValue);
    }

    // --- the code section ----------------------------------------------------------------------

    void lexCode(int pos)
    {
        if (state_.literal != OpenLiteral::None) {
            const bool isString = state_.literal == OpenLiteral::String;
            const int close = int(line_.indexOf(isString ? QLatin1Char('"') : QLatin1Char('\''), pos));
            const int end = close < 0 ? int(line_.size()) : close + 1;
            add(pos, end - pos, isString ? TokenKind::String : TokenKind::Vector);
            if (close < 0)
                return;
            state_.literal = OpenLiteral::None;
            pos = end;
        }
        while (pos < line_.size()) {
            if (isCodeWhitespace(line_.at(pos))) {
                ++pos;
                continue;
            }
            const CodeToken token = scanCodeToken(line_, pos, QuoteMode::SingleLine);
            pos = token.start + token.length;
            if (token.kind == CodeTokenKind::Keyword && token.keyword == Keyword::End) {
                add(token.start, token.length, TokenKind::SectionKeyword);
                state_.section = LexSection::AfterEnd;
                outsideText(pos);
                return;
            }
            addCodeToken(token);
        }
    }

    void addCodeToken(const CodeToken& token)
    {
        switch (token.kind) {
        case CodeTokenKind::Name: {
            const QChar next = nextNonBlank(line_, token.start + token.length);
            if (next == QLatin1Char(':')) {
                add(token.start, token.length, TokenKind::Label);
                return;
            }
            const bool message = isJediKnightMessage(line_.mid(token.start, token.length).toString().toLower());
            add(token.start, token.length, message ? TokenKind::MessageName : TokenKind::Identifier,
                next == QLatin1Char('('));
            return;
        }
        case CodeTokenKind::Keyword:
            add(token.start, token.length,
                token.keyword == Keyword::Break || token.keyword == Keyword::Continue ? TokenKind::Invalid
                                                                                      : TokenKind::ControlKeyword);
            return;
        case CodeTokenKind::Integer:
        case CodeTokenKind::Float: add(token.start, token.length, TokenKind::Number); return;
        case CodeTokenKind::String: add(token.start, token.length, TokenKind::String); return;
        case CodeTokenKind::Vector: add(token.start, token.length, TokenKind::Vector); return;
        case CodeTokenKind::OpenString:
            add(token.start, token.length, TokenKind::String);
            state_.literal = OpenLiteral::String;
            return;
        case CodeTokenKind::OpenVector:
            add(token.start, token.length, TokenKind::Vector);
            state_.literal = OpenLiteral::Vector;
            return;
        case CodeTokenKind::Operator:
            add(token.start, token.length, isGrammarOperator(token.op) ? TokenKind::Operator : TokenKind::Invalid);
            return;
        case CodeTokenKind::Comment: add(token.start, token.length, TokenKind::Comment); return;
        case CodeTokenKind::Dropped: add(token.start, token.length, TokenKind::Invalid); return;
        }
    }

    static bool isGrammarOperator(Op op)
    {
        switch (op) {
        case Op::Increment:
        case Op::Decrement:
        case Op::CompoundAssign:
        case Op::Tilde:
        case Op::Dot:
        case Op::Shift:
        case Op::Arrow: return false;
        default: return true;
        }
    }

    QStringView line_;
    LexState state_;
    QVector<LexToken> tokens_;
    bool lineRejected_ = false; // the line reader does not accept this line before "symbols"
};

}

LexedLine lexCogLine(QStringView line, int previousState)
{
    return LineLexer(line, LexState::unpack(previousState)).run();
}

LexSection sectionOfState(int state)
{
    return LexState::unpack(state).section;
}

long lexedLength(const char* line, long length, long maxBytes)
{
    if (length <= maxBytes)
        return length;
    long cut = maxBytes;
    while (cut > 0 && (uchar(line[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

namespace {

bool isNameByte(uchar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool isLineBreak(char c)
{
    return c == '\r' || c == '\n';
}

// Finds the lines of the code section that may change the state: those with a quote or an "end"
// that can be read as the keyword, in the part of the line that is lexed.
class ChangeFinder {
public:
    ChangeFinder(const char* text, long length, long maxLineBytes)
        : text_(text)
        , length_(length)
        , maxLineBytes_(maxLineBytes)
    {
    }

    // The first place from `from` (the start of a line) on that may change the state, or the
    // length. Eight bytes are looked at together for a quote or a "d" (any case), the only bytes
    // that start a closer look: the pass runs over megabytes at each jump.
    long next(long from)
    {
        lineStart_ = from;
        checkedTo_ = from;
        constexpr std::uint64_t Ones = 0x0101010101010101u;
        constexpr std::uint64_t Highs = 0x8080808080808080u;
        // Any byte of the word equal to `byte` (and at most a few false alarms above one that is).
        auto holds = [](std::uint64_t word, uchar byte) {
            const std::uint64_t differences = word ^ (Ones * byte);
            return (differences - Ones) & ~differences & Highs;
        };
        long at = from;
        for (; at + 8 <= length_; at += 8) {
            // The first byte lowest; lower case, which also leaves the two quotes as they are.
            const std::uint64_t word = qFromLittleEndian<std::uint64_t>(text_ + at) | (Ones * 0x20);
            std::uint64_t found = holds(word, '"') | holds(word, '\'') | holds(word, 'd');
            while (found != 0) {
                // The lowest flag is never a false alarm.
                const long change = changeAt(at + long(qCountTrailingZeroBits(found) / 8));
                if (change >= 0)
                    return change;
                found &= found - 1;
            }
        }
        for (; at < length_; ++at) {
            const long change = changeAt(at);
            if (change >= 0)
                return change;
        }
        return length_;
    }

private:
    // Whether the byte at `at` may change the state of its line: a quote, or the "d" of an "end".
    // Answers where to look from, or -1.
    long changeAt(long at)
    {
        const uchar c = uchar(text_[at]);
        if (c == '"' || c == '\'')
            return at;
        if ((c | 0x20) == 'd' && at >= 2 && (uchar(text_[at - 1]) | 0x20) == 'n' && (uchar(text_[at - 2]) | 0x20) == 'e'
            && mayBeEndKeyword(at - 2))
            return at - 2;
        return -1;
    }

    // Whether "end" (any case) at `at` can be read as the keyword: a name running into or out of it
    // makes it part of that name. A run of name bytes before it that starts with a digit may be a
    // number followed by the keyword; too long a run to look back over counts as a possible keyword.
    bool mayBeEndKeyword(long at)
    {
        constexpr long LookBack = 64;
        long runStart = at;
        while (runStart > 0 && at - runStart < LookBack && isNameByte(uchar(text_[runStart - 1])))
            --runStart;
        if (runStart < at && !(runStart > 0 && isNameByte(uchar(text_[runStart - 1])))) {
            const uchar first = uchar(text_[runStart]);
            if (first < '0' || first > '9')
                return false;
        }
        // A name byte after it counts only where the lexed part of the line goes on past it (it
        // is cut back by up to three bytes to the start of a character).
        return at + 3 >= length_ || !isNameByte(uchar(text_[at + 3])) || at + 3 >= lineStartOf(at) + maxLineBytes_ - 3;
    }

    // The start of the line holding `at`; each byte is looked at once over a whole pass.
    long lineStartOf(long at)
    {
        for (long i = at; i > checkedTo_; --i) {
            if (isLineBreak(text_[i - 1])) {
                lineStart_ = i;
                break;
            }
        }
        checkedTo_ = at;
        return lineStart_;
    }

    const char* text_;
    long length_;
    long maxLineBytes_;
    long lineStart_ = 0;
    long checkedTo_ = 0;
};

}

int lexStateAfter(const char* text, long length, int state, long maxLineBytes)
{
    ChangeFinder changes(text, length, maxLineBytes);
    long pos = 0;
    while (pos < length) {
        const LexSection section = sectionOfState(state);
        if (section == LexSection::AfterEnd)
            return state;
        long lineStart = pos;
        if (section == LexSection::Code) {
            const long change = changes.next(pos);
            if (change == length)
                return state;
            lineStart = change;
            while (lineStart > pos && !isLineBreak(text[lineStart - 1]))
                --lineStart;
        }
        long textEnd = lineStart;
        while (textEnd < length && !isLineBreak(text[textEnd]))
            ++textEnd;
        const long lexed = lexedLength(text + lineStart, textEnd - lineStart, maxLineBytes);
        state = lexCogLine(QString::fromUtf8(text + lineStart, lexed), state).endState;
        pos = textEnd;
        if (pos < length && text[pos] == '\r')
            ++pos;
        if (pos < length && text[pos] == '\n')
            ++pos;
    }
    return state;
}

}
