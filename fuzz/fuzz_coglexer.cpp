// The colouring lexer, fed line after line as the highlighter does: every token inside its line,
// and the state it hands on names a section. Passing lines over (a jump far into a cog) reaches the
// state that lexing each line reaches.
#include "CogInput.h"
#include "FuzzCheck.h"

#include "check/CogLexer.h"

#include <QVector>

namespace {

// Lines as the text box breaks them (CR LF, CR, LF), each lexed up to a few bytes so that cut lines
// come up often.
constexpr long MaxLineBytes = 48;

void checkSkippedLines(const QByteArray& text)
{
    QVector<long> starts;
    QVector<int> before;
    int state = coglang::initialLexState;
    long pos = 0;
    while (pos < text.size()) {
        starts.append(pos);
        before.append(state);
        long end = pos;
        while (end < text.size() && text.at(end) != '\r' && text.at(end) != '\n')
            ++end;
        const long lexed = coglang::lexedLength(text.constData() + pos, end - pos, MaxLineBytes);
        state = coglang::lexCogLine(QString::fromUtf8(text.constData() + pos, lexed), state).endState;
        pos = end + (end < text.size() && text.at(end) == '\r' ? 1 : 0);
        pos += pos < text.size() && text.at(pos) == '\n' ? 1 : 0;
    }
    FUZZ_CHECK(coglang::lexStateAfter(text.constData(), text.size(), coglang::initialLexState, MaxLineBytes) == state);
    if (starts.isEmpty())
        return;
    const int middle = int(starts.size() / 2);
    const long from = starts.at(middle);
    FUZZ_CHECK(
        coglang::lexStateAfter(text.constData(), from, coglang::initialLexState, MaxLineBytes) == before.at(middle));
    FUZZ_CHECK(
        coglang::lexStateAfter(text.constData() + from, text.size() - from, before.at(middle), MaxLineBytes) == state);
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = cogInput(data, size);
    // A line the highlighter has not read yet hands on -1, which counts as the start.
    int state = (size > 0 && (data[0] & 2) != 0) ? -1 : coglang::initialLexState;
    for (const QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        const coglang::LexedLine lexed = coglang::lexCogLine(line, state);
        for (const coglang::LexToken& token : lexed.tokens)
            FUZZ_CHECK(token.start >= 0 && token.length > 0 && token.start + token.length <= line.size());
        state = lexed.endState;
        FUZZ_CHECK(state >= 0);
        const int section = int(coglang::sectionOfState(state));
        FUZZ_CHECK(section >= int(coglang::LexSection::BeforeSymbols) && section <= int(coglang::LexSection::AfterEnd));
    }
    checkSkippedLines(text.toUtf8());
    return 0;
}
