#include "CodeChecks.h"

#include "check/DeclarationChecks.h"
#include "check/TextPositions.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace coglang {

namespace {

// The names a script knows besides the engine's: its declarations and labels, in lower case.
struct ScriptNames {
    QHash<QString, int> declarations;  // name -> offset of the first declaration
    QSet<QString> labels;
    QVector<QString> lowerLabels;      // of each label of the parsed code, in order
};

QString lowerText(QStringView text, const TextSpan& span)
{
    return text.mid(span.start, span.length).toString().toLower();
}

QString writtenText(QStringView text, const TextSpan& span)
{
    return text.mid(span.start, span.length).toString();
}

ScriptNames collectNames(QStringView text, const CogLayout& layout, const ParsedCode& parsed)
{
    ScriptNames names;
    for (const Declaration& declaration : layout.declarations) {
        if (declaration.hasName()) {
            const ConfigToken& name = declaration.nameWord();
            const QString lower = keyOf(text, name).toString().toLower();
            if (!names.declarations.contains(lower))
                names.declarations.insert(lower, name.start);
        }
    }
    names.lowerLabels.reserve(parsed.labels.size());
    for (const TextSpan& label : parsed.labels) {
        names.lowerLabels.append(lowerText(text, label));
        names.labels.insert(names.lowerLabels.last());
    }
    return names;
}

QString argumentCountText(int count)
{
    if (count == 0)
        return QStringLiteral("no arguments");
    return count == 1 ? QStringLiteral("1 argument") : QStringLiteral("%1 arguments").arg(count);
}

// The closest Jedi Knight verb to a misspelt name, or an empty string when none is close.
QString closestVerb(const QString& name, const EngineVerbs& verbs)
{
    // Edit distance with adjacent swaps; short names allow one edit, longer ones two.
    const int allowed = name.size() < 6 ? 1 : 2;
    QString best;
    int bestDistance = allowed + 1;
    QVector<int> previousRow, row, beforePrevious;
    for (auto it = verbs.all().cbegin(); it != verbs.all().cend(); ++it) {
        const VerbInfo& verb = it.value();
        if (verb.origin != Origin::JediKnight || qAbs(verb.name.size() - name.size()) > allowed)
            continue;
        const int n = int(name.size());
        const int m = int(verb.name.size());
        beforePrevious.fill(0, m + 1);
        previousRow.resize(m + 1);
        row.resize(m + 1);
        for (int j = 0; j <= m; ++j)
            previousRow[j] = j;
        int rowMinimum = 0;
        for (int i = 1; i <= n; ++i) {
            row[0] = i;
            rowMinimum = i;
            for (int j = 1; j <= m; ++j) {
                const int cost = name.at(i - 1) == verb.name.at(j - 1) ? 0 : 1;
                int value = std::min({previousRow[j] + 1, row[j - 1] + 1, previousRow[j - 1] + cost});
                if (i > 1 && j > 1 && name.at(i - 1) == verb.name.at(j - 2) && name.at(i - 2) == verb.name.at(j - 1))
                    value = std::min(value, beforePrevious[j - 2] + 1);
                row[j] = value;
                rowMinimum = std::min(rowMinimum, value);
            }
            if (rowMinimum > allowed)
                break;
            std::swap(beforePrevious, previousRow);
            std::swap(previousRow, row);
        }
        if (rowMinimum > allowed)
            continue;
        const int distance = previousRow[m];
        if (distance < bestDistance || (distance == bestDistance && verb.name < best)) {
            bestDistance = distance;
            best = verb.name;
        }
    }
    return best;
}

class VerbSuggestions {
public:
    explicit VerbSuggestions(const EngineVerbs& verbs) : m_verbs(verbs) {}

    QString forName(const QString& lowerName)
    {
        const auto known = m_cache.constFind(lowerName);
        if (known != m_cache.constEnd())
            return known.value();
        // Each suggestion compares the name with every verb; a text full of unknown names gets
        // suggestions for its first ones only.
        if (m_cache.size() >= 200)
            return {};
        const QString suggestion = closestVerb(lowerName, m_verbs);
        m_cache.insert(lowerName, suggestion);
        return suggestion;
    }

private:
    const EngineVerbs& m_verbs;
    QHash<QString, QString> m_cache;
};

void checkCalls(QStringView text, const ParsedCode& parsed, const ScriptNames& names, const EngineVerbs& verbs,
                QVector<Finding>& findings)
{
    const TextPositions positions(text);
    VerbSuggestions suggestions(verbs);
    for (const CallSite& call : parsed.calls) {
        const QString lower = lowerText(text, call.name);
        const QString written = writtenText(text, call.name);
        const VerbInfo* verb = verbs.find(lower);
        const auto report = [&](FindingKind kind, const QString& message) {
            findings.append(makeFinding(kind, Severity::Warning, call.name.start, call.name.length, message));
        };
        const auto declared = names.declarations.constFind(lower);
        if (declared != names.declarations.constEnd()) {
            const int line = positions.lineOf(declared.value());
            report(FindingKind::UnknownVerb,
                   verb && verb->origin == Origin::JediKnight
                       ? QStringLiteral("\"%1\" is hidden by the declaration on line %2: this call does nothing.").arg(written).arg(line)
                       : QStringLiteral("\"%1\" is a symbol of this script (line %2), not a verb: calling it does nothing.")
                             .arg(written)
                             .arg(line));
            continue;
        }
        if (names.labels.contains(lower)) {
            report(FindingKind::UnknownVerb,
                   QStringLiteral("\"%1\" is a label, not a verb: calling it does nothing (write \"call %1;\").").arg(written));
            continue;
        }
        if (!verb) {
            const QString suggestion = suggestions.forName(lower);
            report(FindingKind::UnknownVerb,
                   suggestion.isEmpty()
                       ? QStringLiteral("Unknown verb \"%1\": the engine ignores the call.").arg(written)
                       : QStringLiteral("Unknown verb \"%1\" (did you mean \"%2\"?): the engine ignores the call.")
                             .arg(written, suggestion));
            continue;
        }
        if (verb->origin != Origin::JediKnight) {
            const QString where = verb->origin == Origin::EngineReimplementation
                ? QStringLiteral("\"%1\" exists only in a modern rebuild of the engine").arg(written)
                : QStringLiteral("\"%1\" is a verb of %2 only").arg(written, originDisplayName(verb->origin));
            report(FindingKind::ForeignVerb, where + QStringLiteral(": Jedi Knight ignores the call."));
            continue;
        }
        if (verb->conditionalArguments || call.argumentCount == verb->parameterTypes.size())
            continue;
        const QString parameters = verb->parameterTypes.isEmpty()
            ? QString()
            : QStringLiteral(" (%1)").arg(verb->parameterTypes.join(QStringLiteral(", ")));
        const QString consequence = call.argumentCount < verb->parameterTypes.size()
            ? QStringLiteral("the verb takes the missing values from whatever else is on the stack")
            : QStringLiteral("the extra values stay on the stack and upset what comes next");
        report(FindingKind::ArgumentCount,
               QStringLiteral("\"%1\" takes %2%3, this call passes %4: %5.")
                   .arg(written, argumentCountText(int(verb->parameterTypes.size())), parameters,
                        call.argumentCount == 0 ? QStringLiteral("none") : QString::number(call.argumentCount), consequence));
    }
}

void checkLabels(QStringView text, const CogLayout& layout, const ParsedCode& parsed, const ScriptNames& names,
                 QVector<Finding>& findings)
{
    QSet<QString> declaredMessages;
    for (const Declaration& declaration : layout.declarations) {
        if (declaration.typeClass == SymbolTypeClass::Message && declaration.hasName())
            declaredMessages.insert(keyOf(text, declaration.nameWord()).toString().toLower());
    }
    for (int i = 0; i < parsed.labels.size(); ++i) {
        const TextSpan& label = parsed.labels.at(i);
        const QString& lower = names.lowerLabels.at(i);
        if (!isJediKnightMessage(lower) || declaredMessages.contains(lower))
            continue;
        const QString written = writtenText(text, label);
        findings.append(makeFinding(FindingKind::UndeclaredMessageLabel, Severity::Warning, label.start, label.length,
                                    QStringLiteral("\"%1:\" looks like a handler, but the symbols have no \"message %2\" "
                                                   "line: the event never runs it.")
                                        .arg(written, lower)));
    }
}

void checkJumps(QStringView text, const ParsedCode& parsed, const ScriptNames& names, QVector<Finding>& findings)
{
    for (const Jump& jump : parsed.jumps) {
        const QString target = lowerText(text, jump.target);
        if (names.labels.contains(target))
            continue;
        const QString written = writtenText(text, jump.target);
        findings.append(makeFinding(FindingKind::JumpToNonLabel, Severity::Warning, jump.target.start, jump.target.length,
                                    QStringLiteral("There is no label \"%1:\" in this script for \"%2 %1\" to go to.")
                                        .arg(written, writtenText(text, jump.keyword).toLower())));
    }
}

bool isEngineName(const QString& lower, const EngineVerbs& verbs)
{
    return verbs.find(lower) || messageOrigin(lower) || isGlobalVariable(lower);
}

void checkVariables(QStringView text, const ParsedCode& parsed, const ScriptNames& names, const EngineVerbs& verbs,
                    QVector<Finding>& findings)
{
    QSet<QString> assigned;
    QSet<QString> reportedWrites;
    for (const TextSpan& write : parsed.writes) {
        const QString lower = lowerText(text, write);
        assigned.insert(lower);
        if (names.declarations.contains(lower) || reportedWrites.contains(lower))
            continue;
        if (!verbs.isJediKnightVerb(lower) && !isJediKnightMessage(lower))
            continue;
        reportedWrites.insert(lower);
        findings.append(makeFinding(FindingKind::AssignmentToEngineName, Severity::Warning, write.start, write.length,
                                    QStringLiteral("\"%1\" is the engine's own name: storing to it without a declaration "
                                                   "changes it for every cog. Declare a variable with another name.")
                                        .arg(writtenText(text, write))));
    }
    QSet<QString> reportedReads;
    for (const TextSpan& read : parsed.reads) {
        const QString lower = lowerText(text, read);
        if (assigned.contains(lower) || reportedReads.contains(lower) || names.declarations.contains(lower)
            || names.labels.contains(lower) || isEngineName(lower, verbs)) {
            continue;
        }
        reportedReads.insert(lower);
        findings.append(makeFinding(FindingKind::UnassignedName, Severity::Warning, read.start, read.length,
                                    QStringLiteral("\"%1\" is neither declared nor ever assigned: it always reads 0.")
                                        .arg(writtenText(text, read))));
    }
}

void checkEnd(QStringView text, const ScannedCode& scanned, QVector<Finding>& findings)
{
    if (scanned.endKeywordStart < 0) {
        int last = int(text.size()) - 1;
        while (last >= 0 && text.at(last).isSpace())
            --last;
        if (last >= 0) {
            findings.append(makeFinding(FindingKind::MissingCodeEnd, Severity::Notice, last, 1,
                                        QStringLiteral("The code section has no final \"end\": harmless, the engine stops "
                                                       "at the end of the file.")));
        }
        return;
    }
    // Text after "end" is reported when it reads like code (a label, a call, an assignment or a
    // statement's end), not when it is prose such as an author's note.
    int firstWord = -1;
    int firstWordLength = 0;
    bool looksLikeCode = false;
    bool afterName = false;
    int pos = scanned.stop;
    while (pos < text.size() && !looksLikeCode) {
        if (isCodeWhitespace(text.at(pos))) {
            ++pos;
            continue;
        }
        const CodeToken token = scanCodeToken(text, pos, QuoteMode::WholeText);
        pos = token.start + token.length;
        if (token.kind == CodeTokenKind::Comment)
            continue;
        const bool isWord = token.kind == CodeTokenKind::Name || token.kind == CodeTokenKind::Keyword;
        if (isWord && firstWord < 0) {
            firstWord = token.start;
            firstWordLength = token.length;
        }
        const bool isOperator = token.kind == CodeTokenKind::Operator;
        looksLikeCode = firstWord >= 0 && isOperator
            && ((afterName && (token.op == Op::OpenParen || token.op == Op::Colon)) || token.op == Op::Semicolon
                || token.op == Op::Assign);
        afterName = token.kind == CodeTokenKind::Name;
    }
    if (looksLikeCode) {
        findings.append(makeFinding(FindingKind::CodeAfterEnd, Severity::Warning, firstWord, firstWordLength,
                                    QStringLiteral("This comes after the final \"end\": the engine never reads it.")));
    }
}

void checkNonAscii(const TextPositions& positions, const ScannedCode& scanned, QVector<Finding>& findings)
{
    int lastLine = 0;
    for (int offset : scanned.nonAsciiCharacters) {
        const int line = positions.lineOf(offset);
        if (line == lastLine)
            continue;
        lastLine = line;
        findings.append(makeFinding(FindingKind::NonAsciiInCode, Severity::Warning, offset, 1,
                                    QStringLiteral("A character outside plain ASCII in the code section (even in a remark): "
                                                   "the engine's behaviour is undefined here.")));
    }
}

}

QVector<Finding> checkCode(QStringView text, const CogLayout& layout, const ScannedCode& scanned, const ParsedCode& parsed,
                           const EngineVerbs& verbs)
{
    QVector<Finding> findings;
    const TextPositions positions(text);
    if (parsed.syntaxError) {
        findings.append(makeFinding(FindingKind::SyntaxError, Severity::Fatal, parsed.syntaxError->where.start,
                                    parsed.syntaxError->where.length, parsed.syntaxError->message));
    }
    if (parsed.nestingTooDeep) {
        findings.append(makeFinding(FindingKind::NestingTooDeep, Severity::Warning, parsed.nestingTooDeep->start,
                                    parsed.nestingTooDeep->length,
                                    QStringLiteral("Nesting deeper than %1 levels: the check stops here.").arg(maximumNesting)));
    }
    checkEnd(text, scanned, findings);
    checkNonAscii(positions, scanned, findings);

    const ScriptNames names = collectNames(text, layout, parsed);
    checkCalls(text, parsed, names, verbs, findings);
    checkLabels(text, layout, parsed, names, findings);
    for (const TextSpan& equals : parsed.assignmentsUsedAsValues) {
        findings.append(makeFinding(FindingKind::AssignmentUsedAsValue, Severity::Warning, equals.start, equals.length,
                                    QStringLiteral("An assignment gives no value in cog: what uses it here gets whatever "
                                                   "else is on the stack (to compare, write ==).")));
    }
    // The checks below need the whole code: a label or an assignment may come after a syntax error.
    if (parsed.syntaxError || parsed.nestingTooDeep)
        return findings;
    checkJumps(text, parsed, names, findings);
    checkVariables(text, parsed, names, verbs, findings);
    return findings;
}

}
