#include "editor/CogFixes.h"

#include "check/Fixes.h"
#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"

namespace CogFixes {

namespace {

// Makes the fixes of the chosen findings of the cog's last check, which is of the text as it is.
int makeFixes(CogDocument& cog, const QVector<int>& chosen)
{
    QVector<coglang::Finding> findings;
    for (int index : chosen)
        findings.append(cog.findings().at(index).finding);
    CogTextEdit& text = cog.text();
    const QVector<int> order = coglang::fixOrder(findings, text.plainText().size());
    if (order.isEmpty())
        return 0;
    text.beginChange();
    // From the end of the text backwards: the offsets of the fixes still to make stay true.
    for (int index : order) {
        const coglang::Fix& fix = *findings.at(index).fix;
        const QVector<int> range = text.boxPositions({fix.offset, fix.offset + fix.length});
        text.replaceRange(range.at(0), range.at(1), text.boxBytes(fix.replacement));
    }
    text.endChange();
    cog.checkNow();
    return int(order.size());
}

}

bool fixFinding(CogDocument& cog, const PlacedFinding& listed)
{
    cog.checkNow();
    const QVector<PlacedFinding>& fresh = cog.findings();
    for (int i = 0; i < fresh.size(); ++i) {
        const PlacedFinding& candidate = fresh.at(i);
        if (candidate.start == listed.start && candidate.finding.kind == listed.finding.kind
            && candidate.finding.message == listed.finding.message && candidate.finding.fix)
            return makeFixes(cog, {i}) == 1;
    }
    return false;
}

int fixAllOfKind(CogDocument& cog, coglang::FindingKind kind)
{
    cog.checkNow();
    QVector<int> chosen;
    for (int i = 0; i < cog.findings().size(); ++i) {
        if (cog.findings().at(i).finding.kind == kind)
            chosen.append(i);
    }
    return makeFixes(cog, chosen);
}

}
