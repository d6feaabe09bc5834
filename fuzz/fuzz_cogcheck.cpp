// Check Cog: any text in, no crash, every finding inside the text with the line and column of
// its offset, the findings in text order.
#include "CogInput.h"
#include "FuzzCheck.h"

#include "check/CogChecker.h"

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
        // After the last line break before the finding; lastIndexOf would count a start of -1 from the end.
        const qsizetype lineStart =
            finding.offset > 0 ? text.lastIndexOf(QLatin1Char('\n'), finding.offset - 1) + 1 : 0;
        FUZZ_CHECK(finding.line == text.left(finding.offset).count(QLatin1Char('\n')) + 1);
        FUZZ_CHECK(finding.column == finding.offset - lineStart + 1);
        FUZZ_CHECK(!finding.message.isEmpty());
    }
    return 0;
}
