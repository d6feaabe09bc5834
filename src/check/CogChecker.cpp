#include "check/CogChecker.h"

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

namespace {

// The expansion's own verbs that the code calls and messages that the symbols declare.
struct ExpansionEvidence {
    QStringList names; // distinct, in order of appearance
    int uses = 0;
    int firstOffset = -1;

    void add(const QString& name, int offset)
    {
        ++uses;
        if (!names.contains(name))
            names.append(name);
        if (firstOffset < 0 || offset < firstOffset)
            firstOffset = offset;
    }
};

ExpansionEvidence findExpansionEvidence(
    const QString& text, const CogLayout& layout, const ParsedCode& parsed, const EngineVerbs& verbs)
{
    ExpansionEvidence evidence;
    QSet<QString> declared;
    for (const Declaration& declaration : layout.declarations) {
        if (!declaration.hasName())
            continue;
        const ConfigToken& name = declaration.nameWord();
        const QString lower = keyOf(text, name).toString().toLower();
        declared.insert(lower);
        if (declaration.typeClass == SymbolTypeClass::Message && messageOrigin(lower) == Origin::MysteriesOfTheSith)
            evidence.add(lower, name.start);
    }
    for (const CallSite& call : parsed.calls) {
        const QString lower = text.mid(call.name.start, call.name.length).toLower();
        const VerbInfo* verb = verbs.find(lower);
        if (verb && verb->origin == Origin::MysteriesOfTheSith && !declared.contains(lower))
            evidence.add(lower, call.name.start);
    }
    return evidence;
}

// A single use of one expansion name is more likely a slip in a Jedi Knight script than an
// expansion script; three different names make the expansion plain. In between, the script is
// checked for the expansion and the finding says so once.
constexpr int PlainlyExpansionNames = 3;

Game gameShownBy(const ExpansionEvidence& evidence)
{
    return evidence.uses > 1 ? Game::MysteriesOfTheSith : Game::JediKnight;
}

}

QVector<Finding> checkCog(const QString& text, GameChoice choice)
{
    if (text.trimmed().isEmpty())
        return {};
    const EngineVerbs& verbs = EngineVerbs::builtIn();
    const CogLayout layout = readCogLayout(text);
    QVector<Finding> findings = checkLayout(text, layout);

    ScannedCode scanned;
    ParsedCode parsed;
    if (layout.codeStart >= 0) {
        scanned = scanCode(text, layout.codeStart);
        parsed = parseCode(text, scanned, layout.codeKeywordStart);
    }
    Game game = choice == GameChoice::MysteriesOfTheSith ? Game::MysteriesOfTheSith : Game::JediKnight;
    if (choice == GameChoice::Detect) {
        const ExpansionEvidence evidence = findExpansionEvidence(text, layout, parsed, verbs);
        game = gameShownBy(evidence);
        if (evidence.uses > 1 && evidence.names.size() < PlainlyExpansionNames) {
            findings.append(makeFinding(FindingKind::GameAssumed, Severity::Note, evidence.firstOffset, 1,
                QStringLiteral("Checked for Mysteries of the Sith, as the script uses its %1: in Jedi Knight these "
                               "do nothing (choose the game in the options to check for one game only).")
                    .arg(evidence.names.join(QStringLiteral(", ")))));
        }
    }

    NamesInCode namesInCode;
    if (layout.codeStart >= 0) {
        for (const CallSite& call : parsed.calls)
            namesInCode.called.insert(text.mid(call.name.start, call.name.length).toLower());
        for (const Jump& jump : parsed.jumps)
            namesInCode.jumpTargets.insert(text.mid(jump.target.start, jump.target.length).toLower());
        findings += checkCode(text, layout, scanned, parsed, verbs, game);
    }
    findings += checkDeclarations(text, layout, verbs, namesInCode, game);

    const TextPositions positions(text);
    for (Finding& finding : findings) {
        finding.offset = std::clamp(finding.offset, 0, int(text.size()) - 1);
        finding.length = std::clamp(finding.length, 1, int(text.size()) - finding.offset);
        finding.line = positions.lineOf(finding.offset);
        finding.column = positions.columnOf(finding.offset);
    }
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
    if (layout.codeStart >= 0)
        parsed = parseCode(text, scanCode(text, layout.codeStart), layout.codeKeywordStart);
    return gameShownBy(findExpansionEvidence(text, layout, parsed, EngineVerbs::builtIn()));
}

}
