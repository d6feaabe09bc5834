/*
 * Walks a text line by line, carrying the lexer's state from each line into the next, and hands
 * each line of the asked range to the callback. Lines above the range are lexed only where they
 * can move the state.
 */
#include "lsp/LexedLines.h"

namespace lsp {

namespace {

// In the code section only a quote (a literal running on) or the keyword "end" changes the state.
bool mayChangeCodeState(QStringView line)
{
    return line.contains(QLatin1Char('"')) || line.contains(QLatin1Char('\''))
        || line.contains(QLatin1String("end"), Qt::CaseInsensitive);
}

}

void forEachLexedLine(
    const QString& text, int firstLine, int lastLine, const std::function<void(const LexedCogLine&)>& visit)
{
    const int size = int(text.size());
    int state = coglang::initialLexState;
    int number = 0;
    int start = 0;
    while (number <= lastLine) {
        int end = start;
        while (end < size && text.at(end) != QLatin1Char('\n') && text.at(end) != QLatin1Char('\r'))
            ++end;
        const QStringView line = QStringView(text).mid(start, end - start);
        if (number >= firstLine) {
            LexedCogLine lexedLine{number, start, line, state, coglang::lexCogLine(line, state)};
            state = lexedLine.lexed.endState;
            visit(lexedLine);
        } else {
            const coglang::LexSection section = coglang::sectionOfState(state);
            // Above the range, nothing after the end keyword changes the state, and a code line
            // with neither a quote nor "end" is passed over unlexed.
            if (section != coglang::LexSection::AfterEnd
                && (section != coglang::LexSection::Code || mayChangeCodeState(line)))
                state = coglang::lexCogLine(line, state).endState;
        }
        // A text ending in a line break thus yields one more, empty line before the walk stops.
        if (end >= size)
            return;
        // A "\r\n" is one break: in "a\r\nb" the first line ends at 1 and the next starts at 3.
        start = end
            + (text.at(end) == QLatin1Char('\r') && end + 1 < size && text.at(end + 1) == QLatin1Char('\n') ? 2 : 1);
        ++number;
    }
}

}
