#include "DeclarationChecks.h"

#include "check/TextPositions.h"

#include <QHash>

namespace coglang {

namespace {

const QString rejectedWhole = QStringLiteral(": the engine rejects the whole script.");

bool startsWithSlashes(QStringView text, int offset)
{
    return text.mid(offset, 2) == QLatin1String("//");
}

Finding layoutFinding(QStringView text, const LayoutProblem& problem)
{
    const auto fatal = [&problem](FindingKind kind, const QString& message) {
        return makeFinding(kind, Severity::Fatal, problem.start, problem.length, message);
    };
    switch (problem.kind) {
    case LayoutProblemKind::TextBeforeSymbols:
        if (startsWithSlashes(text, problem.start))
            return fatal(FindingKind::TextBeforeSymbols,
                         QStringLiteral("\"//\" starts no remark before the code section (begin the line with # instead)")
                             + rejectedWhole);
        return fatal(FindingKind::TextBeforeSymbols,
                     QStringLiteral("Only # or ; remarks and a flags line may come before \"symbols\"") + rejectedWhole);
    case LayoutProblemKind::TextBetweenSections:
        if (startsWithSlashes(text, problem.start))
            return fatal(FindingKind::TextBetweenSections,
                         QStringLiteral("\"//\" starts no remark before the code section (begin the line with # instead)")
                             + rejectedWhole);
        return fatal(FindingKind::TextBetweenSections,
                     QStringLiteral("Only # or ; remarks may come between the symbols' \"end\" and \"code\"") + rejectedWhole);
    case LayoutProblemKind::NoSymbols:
        return fatal(FindingKind::NoSymbols, QStringLiteral("There is no \"symbols\" line") + rejectedWhole);
    case LayoutProblemKind::MissingSymbolsEnd:
        return fatal(FindingKind::MissingSymbolsEnd, QStringLiteral("The symbols section has no \"end\"") + rejectedWhole);
    case LayoutProblemKind::CodeInsideSymbols:
        return fatal(FindingKind::MissingSymbolsEnd,
                     QStringLiteral("The symbols section has no \"end\" before \"code\"") + rejectedWhole);
    case LayoutProblemKind::NoCode:
        return fatal(FindingKind::NoCode, QStringLiteral("No \"code\" line follows the symbols' \"end\"") + rejectedWhole);
    case LayoutProblemKind::FlagsWithoutValue:
        return makeFinding(FindingKind::FlagsWithoutValue, Severity::Warning, problem.start, problem.length,
                           QStringLiteral("Write the flags as flags=0x40, without blanks: as written the engine does "
                                          "not read the value."));
    }
    return {};
}

QString lowerKey(QStringView text, const ConfigToken& word)
{
    return keyOf(text, word).toString().toLower();
}

QString typeArticle(const QString& type)
{
    return type.startsWith(QLatin1Char('i')) ? QStringLiteral("an") : QStringLiteral("a");
}

// "name= value", "name =value" or "name = value": the line reader splits at blanks, so the value
// after the blank is no longer the name's value.
void checkBlanksAroundEquals(QStringView text, const Declaration& declaration, QVector<Finding>& findings)
{
    const QVector<ConfigToken>& words = declaration.words;
    for (int i = 1; i + 1 < words.size(); ++i) {
        const ConfigToken& word = words.at(i);
        const ConfigToken& next = words.at(i + 1);
        const QString key = lowerKey(text, word);
        const bool isName = i == 1;
        const bool carriesValue = isName ? declaration.typeClass != SymbolTypeClass::Message && declaration.type != QLatin1String("vector")
                                         : key == QLatin1String("linkid") || key == QLatin1String("mask");
        if (!carriesValue || key.isEmpty())
            continue;
        // "name=" before an extension or a "//" remark is an empty value written on purpose.
        const bool nextIsValue = !isSymbolExtension(lowerKey(text, next)) && !text.mid(next.start).startsWith(QLatin1String("//"));
        const bool equalsEndsWord = word.hasValue() && word.valueLength() == 0 && nextIsValue;
        const bool equalsStartsNext = !word.hasValue() && next.hasValue() && next.keyLength() == 0;
        if (!equalsEndsWord && !equalsStartsNext)
            continue;
        const int equalsAt = equalsEndsWord ? word.start + word.equalsOffset : next.start;
        const QString written = keyOf(text, word).toString();
        findings.append(makeFinding(FindingKind::BlanksAroundEquals, Severity::Warning, equalsAt, 1,
                                    QStringLiteral("Blanks around \"=\": the engine reads \"%1\" without its value "
                                                   "(write %1=value with no blanks).")
                                        .arg(written)));
    }
}

void checkUnnamed(QStringView text, const Declaration& declaration, QVector<Finding>& findings)
{
    if (declaration.hasName())
        return;
    const ConfigToken& type = declaration.typeWord();
    const QString written = keyOf(text, type).toString();
    const bool takesLeftover = declaration.typeClass == SymbolTypeClass::Value || declaration.typeClass == SymbolTypeClass::Message;
    findings.append(makeFinding(FindingKind::UnnamedDeclaration, Severity::Warning, type.start, type.keyLength(),
                                takesLeftover ? QStringLiteral("\"%1\" without a name: the engine may give it a name left "
                                                               "over from an earlier line.")
                                                    .arg(written)
                                              : QStringLiteral("\"%1\" without a name: the engine skips this line.").arg(written)));
}

void checkMessageName(QStringView text, const Declaration& declaration, QVector<Finding>& findings)
{
    const ConfigToken& name = declaration.nameWord();
    const QString lower = lowerKey(text, name);
    const auto origin = messageOrigin(lower);
    if (origin == Origin::JediKnight)
        return;
    const QString written = keyOf(text, name).toString();
    const QString message = origin
        ? QStringLiteral("\"%1\" is a message of %2 only: Jedi Knight drops this declaration and never runs \"%1:\".")
              .arg(written, originDisplayName(*origin))
        : QStringLiteral("\"%1\" is no message of the engine: it drops this declaration and never runs \"%1:\".").arg(written);
    findings.append(makeFinding(FindingKind::UnknownMessage, Severity::Warning, name.start, name.keyLength(), message));
}

void checkLinkExtensions(QStringView text, const Declaration& declaration, QVector<Finding>& findings)
{
    if (declaration.typeClass != SymbolTypeClass::Value)
        return;
    for (int i = 2; i < declaration.words.size(); ++i) {
        const ConfigToken& word = declaration.words.at(i);
        const QString key = lowerKey(text, word);
        if (!isLinkExtension(key))
            continue;
        findings.append(makeFinding(FindingKind::LinkOnValueSymbol, Severity::Warning, word.start, word.keyLength(),
                                    QStringLiteral("\"%1\" does nothing on %2 %3 symbol: only thing, sector and surface "
                                                   "symbols are linked.")
                                        .arg(keyOf(text, word), typeArticle(declaration.type), declaration.type)));
    }
}

void checkVerbName(QStringView text, const Declaration& declaration, const EngineVerbs& verbs,
                   const QSet<QString>& calledNames, QVector<Finding>& findings)
{
    const ConfigToken& name = declaration.nameWord();
    const QString lower = lowerKey(text, name);
    if (declaration.typeClass == SymbolTypeClass::Message || !verbs.isJediKnightVerb(lower))
        return;
    const QString written = keyOf(text, name).toString();
    const QString message = calledNames.contains(lower)
        ? QStringLiteral("\"%1\" is also the name of a verb: this declaration hides the verb, so the calls of %1 in "
                         "this script do nothing.")
              .arg(written)
        : QStringLiteral("\"%1\" is also the name of a verb: this declaration hides the verb from this script "
                         "(harmless here, as the script does not call it).")
              .arg(written);
    findings.append(makeFinding(FindingKind::DeclarationHidesVerb, Severity::Warning, name.start, name.keyLength(), message));
}

}

Finding makeFinding(FindingKind kind, Severity severity, int offset, int length, const QString& message)
{
    Finding finding;
    finding.kind = kind;
    finding.severity = severity;
    finding.offset = offset;
    finding.length = length;
    finding.message = message;
    return finding;
}

QVector<Finding> checkLayout(QStringView text, const CogLayout& layout)
{
    QVector<Finding> findings;
    for (const LayoutProblem& problem : layout.problems)
        findings.append(layoutFinding(text, problem));
    return findings;
}

QVector<Finding> checkDeclarations(QStringView text, const CogLayout& layout, const EngineVerbs& verbs,
                                   const QSet<QString>& calledNames)
{
    QVector<Finding> findings;
    const TextPositions positions(text);
    QHash<QString, int> firstDeclaration;
    for (const Declaration& declaration : layout.declarations) {
        checkUnnamed(text, declaration, findings);
        if (!declaration.hasName())
            continue;
        checkBlanksAroundEquals(text, declaration, findings);
        checkLinkExtensions(text, declaration, findings);
        if (declaration.typeClass == SymbolTypeClass::Message)
            checkMessageName(text, declaration, findings);
        checkVerbName(text, declaration, verbs, calledNames, findings);

        const ConfigToken& name = declaration.nameWord();
        const QString lower = lowerKey(text, name);
        const auto first = firstDeclaration.constFind(lower);
        if (first == firstDeclaration.constEnd()) {
            firstDeclaration.insert(lower, name.start);
            continue;
        }
        findings.append(makeFinding(FindingKind::DuplicateDeclaration, Severity::Warning, name.start, name.keyLength(),
                                    QStringLiteral("\"%1\" is declared twice (first on line %2): which of the two the "
                                                   "code uses depends on the game build.")
                                        .arg(keyOf(text, name))
                                        .arg(positions.lineOf(first.value()))));
    }
    return findings;
}

}
