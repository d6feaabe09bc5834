/*
 * Reads the cog's line-based layout, then scans and parses the code section when a "code" line
 * exists. It picks the game (the one chosen, or the detected one, whose note becomes a finding)
 * and runs the code, fall-through, declaration and limit checks. Finally it pins each finding
 * inside the text, fills in its line and column, and orders the findings by offset. checkedGame
 * repeats only the detection path, with no checks.
 */
#include "check/CogChecker.h"

#include "check/CodeChecks.h"
#include "check/CodeParser.h"
#include "check/CodeScanner.h"
#include "check/CogLayout.h"
#include "check/DeclarationChecks.h"
#include "check/EngineVerbs.h"
#include "check/GameDetection.h"
#include "check/HandlerChecks.h"
#include "check/LimitChecks.h"
#include "check/TextPositions.h"

#include <algorithm>

namespace coglang {

QVector<Finding> checkCog(const QString& text, GameChoice choice)
{
    // Blank or whitespace-only text returns no findings, so the clamps below always see a size of
    // at least one.
    if (text.trimmed().isEmpty())
        return {};
    const EngineVerbs& verbs = EngineVerbs::builtIn();
    const CogLayout layout = readCogLayout(text);
    QVector<Finding> findings = checkLayout(text, layout);

    ScannedCode scanned;
    ParsedCode parsed;
    // Without a code line, scanned and parsed stay empty and are passed that way to detection and
    // the limit checks.
    if (layout.codeStart >= 0) {
        scanned = scanCode(text, layout.codeStart);
        parsed = parseCode(text, scanned, layout.codeKeywordStart);
    }
    Game game = choice == GameChoice::MysteriesOfTheSith ? Game::MysteriesOfTheSith : Game::JediKnight;
    if (choice == GameChoice::Detect) {
        DetectedGame detected = detectGame(text, layout, parsed, verbs);
        game = detected.game;
        if (detected.note)
            findings.append(*detected.note);
    }

    NamesInCode namesInCode;
    if (layout.codeStart >= 0) {
        // Called and jumped-to names are stored lower-cased, so the declaration checks can look
        // them up regardless of case.
        for (const CallSite& call : parsed.calls)
            namesInCode.called.insert(text.mid(call.name.start, call.name.length).toLower());
        for (const Jump& jump : parsed.jumps)
            namesInCode.jumpTargets.insert(text.mid(jump.target.start, jump.target.length).toLower());
        findings += checkCode(text, layout, scanned, parsed, verbs, game);
        // The fall-through check runs only on a parse that finished without a syntax error and
        // without nesting too deep.
        if (!parsed.syntaxError && !parsed.nestingTooDeep)
            findings += checkHandlerFallThrough(text, layout, scanned, parsed, game);
    }
    findings += checkDeclarations(text, layout, verbs, namesInCode, game);
    findings += checkLimits(text, layout, scanned, parsed, verbs, game);

    const TextPositions positions(text);
    for (Finding& finding : findings) {
        // For example, with a text of size 10, offset 12 becomes 9 and length 5 becomes 1.
        finding.offset = std::clamp(finding.offset, 0, int(text.size()) - 1);
        finding.length = std::clamp(finding.length, 1, int(text.size()) - finding.offset);
        finding.line = positions.lineOf(finding.offset);
        finding.column = positions.columnOf(finding.offset);
    }
    // The stable sort keeps findings at the same offset in the order they were added.
    std::stable_sort(
        findings.begin(), findings.end(), [](const Finding& a, const Finding& b) { return a.offset < b.offset; });
    return findings;
}

Game checkedGame(const QString& text, GameChoice choice)
{
    if (choice != GameChoice::Detect)
        return choice == GameChoice::MysteriesOfTheSith ? Game::MysteriesOfTheSith : Game::JediKnight;
    const CogLayout layout = readCogLayout(text);
    ParsedCode parsed;
    // Detection here uses the same layout, scan and parse as checkCog, so both return the same
    // game.
    if (layout.codeStart >= 0)
        parsed = parseCode(text, scanCode(text, layout.codeStart), layout.codeKeywordStart);
    return detectGame(text, layout, parsed, EngineVerbs::builtIn()).game;
}

}
