#include "cli/CogFixing.h"

#include "check/CogChecker.h"
#include "check/Fixes.h"
#include "check/TextPositions.h"
#include "core/CogText.h"

namespace {

// Each round makes every fix that does not overlap another; a round finds more only where a fix
// was left out, or where one fix leads to another.
constexpr int MostRounds = 8;

QString lineBreakText(LineBreak lineBreak)
{
    switch (lineBreak) {
    case LineBreak::CrLf: return QStringLiteral("\r\n");
    case LineBreak::Lf: return QStringLiteral("\n");
    case LineBreak::Cr: return QStringLiteral("\r");
    }
    return QStringLiteral("\r\n");
}

}

FixedCog fixCog(const QByteArray& fileBytes, coglang::GameChoice game)
{
    FixedCog result;
    result.bytes = fileBytes;
    // Each byte one character, the line breaks as they are in the file.
    QString text = QString::fromUtf8(boxTextOf(fileBytes).utf8);
    const QString newLine = lineBreakText(usualLineBreak(fileBytes));
    QVector<coglang::Finding> findings;
    for (int round = 0;; ++round) {
        const coglang::CheckedText checked(text);
        findings = coglang::checkCog(checked.text(), game);
        if (round == 0)
            result.found = findings;
        if (round == MostRounds)
            break;
        // The fixes at their place in the file's own text.
        QVector<coglang::Finding> placed = findings;
        for (coglang::Finding& finding : placed) {
            if (!finding.fix)
                continue;
            coglang::Fix& fix = *finding.fix;
            const int end = checked.originalOffset(fix.offset + fix.length);
            fix.offset = checked.originalOffset(fix.offset);
            fix.length = end - fix.offset;
            fix.replacement.replace(QLatin1Char('\n'), newLine);
        }
        const coglang::FixedText fixed = coglang::applyFixes(text, placed);
        if (fixed.applied.isEmpty())
            break;
        for (int index : fixed.applied)
            result.made.append(findings.at(index));
        text = fixed.text;
    }
    result.remaining = findings;
    if (!result.changed())
        return result;
    const EncodedCog encoded = fileBytesOf(text.toUtf8());
    if (!encoded.ok()) {
        result.storable = false;
        result.made.clear();
        result.remaining = result.found;
        return result;
    }
    result.bytes = encoded.bytes;
    return result;
}
