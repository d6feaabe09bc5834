// Check Cog: any text in, no crash, every finding inside the text with the line and column of
// its offset, the findings in text order. The outline of the same text: every item in text order,
// at its name, on its line.
#include "CogInput.h"
#include "FuzzCheck.h"

#include "check/CogChecker.h"
#include "check/CogOutline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = cogInput(data, size);
    const QVector<coglang::Finding> findings = coglang::checkCog(text);
    int previousOffset = 0;
    for (const coglang::Finding& finding : findings) {
        FUZZ_CHECK(finding.offset >= 0 && finding.offset < text.size());
        FUZZ_CHECK(finding.length >= 1 && finding.offset + finding.length <= text.size());
        FUZZ_CHECK(finding.offset >= previousOffset);
        previousOffset = finding.offset;
        // LF, CR LF and a lone CR each end a line, as the editor's text box counts them.
        int findingLine = 1;
        qsizetype lineStart = 0;
        for (qsizetype i = 0; i < finding.offset; ++i) {
            const QChar c = text.at(i);
            if (c == QLatin1Char('\n') || (c == QLatin1Char('\r') && text.mid(i + 1, 1) != QLatin1String("\n"))) {
                ++findingLine;
                lineStart = i + 1;
            }
        }
        FUZZ_CHECK(finding.line == findingLine);
        FUZZ_CHECK(finding.column == finding.offset - lineStart + 1);
        FUZZ_CHECK(!finding.message.isEmpty());
    }

    // LF, CR LF and a lone CR each end a line.
    int line = 1;
    qsizetype counted = 0;
    int previousItem = -1;
    for (const coglang::OutlineItem& item : coglang::CogOutline(text).items(text)) {
        FUZZ_CHECK(item.offset > previousItem);
        previousItem = item.offset;
        FUZZ_CHECK(!item.name.isEmpty() && text.mid(item.offset, item.name.size()) == item.name);
        for (; counted < item.offset; ++counted) {
            const QChar c = text.at(counted);
            if (c == QLatin1Char('\n') || (c == QLatin1Char('\r') && text.mid(counted + 1, 1) != QLatin1String("\n")))
                ++line;
        }
        FUZZ_CHECK(item.line == line);
    }
    return 0;
}
