// The colouring lexer, fed line after line as the highlighter does: every token inside its line,
// and the state it hands on names a section.
#include "CogInput.h"
#include "FuzzCheck.h"

#include "check/CogLexer.h"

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
    return 0;
}
