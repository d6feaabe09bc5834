#include "CogChecker.h"

#include "check/CodeChecks.h"
#include "check/CodeParser.h"
#include "check/CodeScanner.h"
#include "check/CogLayout.h"
#include "check/DeclarationChecks.h"
#include "check/EngineVerbs.h"
#include "check/TextPositions.h"

#include <QSet>

#include <algorithm>

namespace coglang {

QVector<Finding> checkCog(const QString& text)
{
    if (text.trimmed().isEmpty())
        return {};
    const EngineVerbs& verbs = EngineVerbs::builtIn();
    const CogLayout layout = readCogLayout(text);
    QVector<Finding> findings = checkLayout(text, layout);

    QSet<QString> calledNames;
    if (layout.codeStart >= 0) {
        const ScannedCode scanned = scanCode(text, layout.codeStart);
        const ParsedCode parsed = parseCode(text, scanned, layout.codeKeywordStart);
        for (const CallSite& call : parsed.calls)
            calledNames.insert(text.mid(call.name.start, call.name.length).toLower());
        findings += checkCode(text, layout, scanned, parsed, verbs);
    }
    findings += checkDeclarations(text, layout, verbs, calledNames);

    const TextPositions positions(text);
    for (Finding& finding : findings) {
        finding.offset = std::clamp(finding.offset, 0, int(text.size()) - 1);
        finding.length = std::clamp(finding.length, 1, int(text.size()) - finding.offset);
        finding.line = positions.lineOf(finding.offset);
        finding.column = positions.columnOf(finding.offset);
    }
    std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
        return a.offset < b.offset;
    });
    return findings;
}

}
