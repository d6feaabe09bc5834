/*
 * Counts a script's message lines, parameters and symbol slots against the engine's limits and
 * reports what does not fit. checkLimits first gathers the names the code uses and its labels,
 * then checks message lines, then parameters. Both of those checks put the declarations beyond
 * their limit into a shared dropped set, which the slot count then skips. Each check makes at most
 * one finding, pointing at the first thing that does not fit. It is a warning when the code uses
 * what is lost and a note otherwise.
 */
#include "check/LimitChecks.h"

#include "check/DeclarationChecks.h"

#include <QSet>

namespace coglang {

namespace {

QString lowerText(QStringView text, int start, int length)
{
    return text.mid(start, length).toString().toLower();
}

QString lowerName(QStringView text, const Declaration& declaration)
{
    // A nameless declaration gives an empty string, so all of them share one entry in the sets
    // keyed by these names.
    return declaration.hasName() ? keyOf(text, declaration.nameWord()).toString().toLower() : QString();
}

// Where a finding about a declaration points: its name, or its type when it has none.
TextSpan spanOf(const Declaration& declaration)
{
    const ConfigToken& word = declaration.hasName() ? declaration.nameWord() : declaration.typeWord();
    // Only the key part of the word is spanned, so the finding marks the name itself.
    return {word.start, word.keyLength()};
}

QString shownName(QStringView text, const Declaration& declaration)
{
    const TextSpan span = spanOf(declaration);
    return text.mid(span.start, span.length).toString();
}

// Every non-local, non-message declaration takes a position among the values the level gives; a
// nameless resource line takes none, a nameless flex, int or vector line does.
bool isParameter(QStringView text, const Declaration& declaration)
{
    switch (declaration.typeClass) {
    case SymbolTypeClass::Message: return false;
    case SymbolTypeClass::Value: return !isLocalDeclaration(text, declaration);
    case SymbolTypeClass::Linkable:
    case SymbolTypeClass::Resource: return declaration.hasName();
    }
    return false;
}

// A nameless line of these types takes a name left over from an earlier line; the others are skipped.
bool takesSlot(const Declaration& declaration)
{
    return declaration.hasName() || declaration.typeClass == SymbolTypeClass::Value
        || declaration.typeClass == SymbolTypeClass::Message;
}

// count is how many follow the first one named: 0 gives nothing, 1 gives " and the message line
// after it", and 3 gives " and the 3 message lines after it" (the plural is made by adding "s").
QString moreText(int count, const QString& what)
{
    if (count == 0)
        return QString();
    return count == 1 ? QStringLiteral(" and the %1 after it").arg(what)
                      : QStringLiteral(" and the %1 %2s after it").arg(count).arg(what);
}

// Quotes at most five names, adding " ..." when there are more: seven names show the first five,
// then " ...".
QString listed(const QStringList& names)
{
    constexpr int shown = 5;
    QStringList quoted;
    for (int i = 0; i < names.size() && i < shown; ++i)
        quoted.append(QLatin1Char('"') + names.at(i) + QLatin1Char('"'));
    QString list = quoted.join(QStringLiteral(", "));
    if (names.size() > shown)
        list += QStringLiteral(" ...");
    return list;
}

struct Names {
    QSet<QString> usedInCode; // read, stored, called or jumped to
    QSet<QString> labels;
};

Names namesOfCode(QStringView text, const ParsedCode& parsed)
{
    Names names;
    for (const NameUse& use : parsed.uses)
        names.usedInCode.insert(lowerText(text, use.name.start, use.name.length));
    for (const TextSpan& read : parsed.reads)
        names.usedInCode.insert(lowerText(text, read.start, read.length));
    for (const CallSite& call : parsed.calls)
        names.usedInCode.insert(lowerText(text, call.name.start, call.name.length));
    for (const Jump& jump : parsed.jumps)
        names.usedInCode.insert(lowerText(text, jump.target.start, jump.target.length));
    for (const TextSpan& label : parsed.labels)
        names.labels.insert(lowerText(text, label.start, label.length));
    return names;
}

void checkMessageLines(QStringView text, const CogLayout& layout, const Names& names, Game game,
    QSet<const Declaration*>& dropped, QVector<Finding>& findings)
{
    const Declaration* first = nullptr;
    QSet<QString> kept;
    QStringList silenced; // handlers whose event no longer runs them
    int lines = 0;
    for (const Declaration& declaration : layout.declarations) {
        if (declaration.typeClass != SymbolTypeClass::Message)
            continue;
        const QString lower = lowerName(text, declaration);
        // The first maximumMessageLines message lines are kept in text order, nameless ones
        // counted too; from the 33rd on, each is dropped.
        if (++lines <= maximumMessageLines) {
            kept.insert(lower);
            continue;
        }
        dropped.insert(&declaration);
        if (!first)
            first = &declaration;
        const QString label = lower + QLatin1Char(':');
        // A dropped line silences a handler only if the code has its label, the game knows the
        // message and no line kept before it declares the same name; each "name:" is listed once.
        if (names.labels.contains(lower) && isGameMessage(lower, game) && !kept.contains(lower)
            && !silenced.contains(label))
            silenced.append(label);
    }
    if (!first)
        return;
    const TextSpan span = spanOf(*first);
    // With 35 message lines, 3 are dropped: the first is named, then moreText(2) adds " and the 2
    // message lines after it".
    const QString lost =
        QStringLiteral("The engine keeps at most %1 message lines: it drops \"message %2\"%3")
            .arg(maximumMessageLines)
            .arg(shownName(text, *first), moreText(lines - maximumMessageLines - 1, QStringLiteral("message line")));
    // Dropped lines whose events reach no label make only a note; any silenced handler makes it a
    // warning.
    findings.append(makeFinding(FindingKind::TooManyMessages, silenced.isEmpty() ? Severity::Note : Severity::Warning,
        span.start, span.length,
        silenced.isEmpty()
            ? lost + QStringLiteral(" (harmless here: no label of this script is entered by those events).")
            : lost + QStringLiteral(", so their events never run %1.").arg(listed(silenced))));
}

void checkParameters(QStringView text, const CogLayout& layout, const Names& names, QSet<const Declaration*>& dropped,
    QVector<Finding>& findings)
{
    const Declaration* first = nullptr;
    QStringList usedButLost;
    QSet<QString> reported;
    QSet<QString> kept; // a dropped name declared again in a kept line is still there
    int parameters = 0;
    for (const Declaration& declaration : layout.declarations) {
        const QString lower = lowerName(text, declaration);
        // The || keeps ++parameters from running for non-parameters, so only parameters count
        // toward the limit. Every non-parameter, and each of the first 128 parameters, goes into
        // kept.
        if (!isParameter(text, declaration) || ++parameters <= maximumParameters) {
            kept.insert(lower);
            continue;
        }
        dropped.insert(&declaration);
        if (!first)
            first = &declaration;
        // At this point kept holds only the names of declarations before this one. A dropped name
        // the code uses is reported once, in order of appearance.
        if (names.usedInCode.contains(lower) && !kept.contains(lower) && !reported.contains(lower)) {
            reported.insert(lower);
            usedButLost.append(lower);
        }
    }
    if (!first)
        return;
    const TextSpan span = spanOf(*first);
    // As with message lines, moreText gets the dropped count less one: 130 parameters give "\"x\"
    // and the parameter after it".
    const QString lost =
        QStringLiteral("The engine keeps at most %1 parameters (declarations other than messages and local flex, int "
                       "or vector): it drops \"%2\"%3")
            .arg(maximumParameters)
            .arg(shownName(text, *first), moreText(parameters - maximumParameters - 1, QStringLiteral("parameter")));
    // The sentence takes a singular or plural verb after the list, by how many used names were
    // lost.
    findings.append(makeFinding(FindingKind::TooManyParameters,
        usedButLost.isEmpty() ? Severity::Note : Severity::Warning, span.start, span.length,
        usedButLost.isEmpty()
            ? lost + QStringLiteral(" with the level's values (harmless here: the code does not use them).")
            : lost
                + (usedButLost.size() == 1
                        ? QStringLiteral(", so the code's %1 is a new variable that reads 0, whatever the level gives.")
                        : QStringLiteral(", so the code's %1 are new variables that read 0, whatever the level gives."))
                      .arg(listed(usedButLost))));
}

// A name the code meets that is a verb or message of the game, or a global variable, takes no slot
// of the script's own.
bool isEngineName(const QString& lower, const EngineVerbs& verbs, Game game)
{
    return isGameVerb(verbs, lower, game) || isGameMessage(lower, game) || isGlobalVariable(lower);
}

// Slots are numbered in declaration order, then by the names the code meets first, its string
// literals (each one) and its labels.
void checkSymbolSlots(QStringView text, const CogLayout& layout, const ScannedCode& scanned, const Names& names,
    const EngineVerbs& verbs, Game game, const QSet<const Declaration*>& dropped, QVector<Finding>& findings)
{
    QSet<QString> known;
    int slotCount = 0;
    int lostCount = 0;
    bool lostUsed = false;
    TextSpan firstLost;
    QString firstLostText;
    // Counts one slot per call and records nothing until past maximumSymbolSlots. From slot 256 on
    // it records how many are lost, the span and text of the first one lost, and whether any lost
    // slot is used.
    const auto take = [&](const TextSpan& span, bool used) {
        if (++slotCount <= maximumSymbolSlots)
            return;
        if (lostCount++ == 0) {
            firstLost = span;
            firstLostText = text.mid(span.start, span.length).toString();
        }
        lostUsed = lostUsed || used;
    };
    // Declarations dropped by the earlier checks take no slot, and neither do nameless resource or
    // linkable lines.
    for (const Declaration& declaration : layout.declarations) {
        if (dropped.contains(&declaration) || !takesSlot(declaration))
            continue;
        const QString lower = lowerName(text, declaration);
        known.insert(lower);
        // A declared slot counts as used when the code reads, stores, calls or jumps to its name,
        // or has a label of it.
        take(spanOf(declaration), names.usedInCode.contains(lower) || names.labels.contains(lower));
    }
    // Each string literal takes its own slot, even when it repeats, and always counts as used. A
    // name takes one only the first time it is met, and only if no declaration and no engine name
    // has it.
    for (const CodeToken& token : scanned.tokens) {
        if (token.kind == CodeTokenKind::String) {
            take({token.start, token.length}, true);
            continue;
        }
        if (token.kind != CodeTokenKind::Name)
            continue;
        const QString lower = lowerText(text, token.start, token.length);
        if (known.contains(lower) || isEngineName(lower, verbs, game))
            continue;
        known.insert(lower);
        take({token.start, token.length}, true);
    }
    if (lostCount == 0)
        return;
    // A first text longer than 40 characters is cut to 37 plus "...", 40 in all.
    if (firstLostText.size() > 40)
        firstLostText = firstLostText.left(37) + QStringLiteral("...");
    // A string literal already carries its quotes; other text gets them added.
    const QString shown = firstLostText.startsWith(QLatin1Char('"'))
        ? firstLostText
        : QLatin1Char('"') + firstLostText + QLatin1Char('"');
    const QString what = QStringLiteral("A script has %1 symbol slots (its declarations, then the names, strings and "
                                        "labels of its code): %2%3 %4 not fit")
                             .arg(maximumSymbolSlots)
                             .arg(shown, moreText(lostCount - 1, QStringLiteral("slot")),
                                 lostCount == 1 ? QStringLiteral("does") : QStringLiteral("do"));
    findings.append(makeFinding(FindingKind::TooManySymbols, lostUsed ? Severity::Warning : Severity::Note,
        firstLost.start, firstLost.length,
        lostUsed ? what
                + QStringLiteral(", and their numbers address the engine's own table, so the script silently reads and "
                                 "changes the engine's names instead of its own.")
                 : what + QStringLiteral(" (harmless here: the code does not use them).")));
}

}

QVector<Finding> checkLimits(QStringView text, const CogLayout& layout, const ScannedCode& scanned,
    const ParsedCode& parsed, const EngineVerbs& verbs, Game game)
{
    QVector<Finding> findings;
    const Names names = namesOfCode(text, parsed);
    QSet<const Declaration*> dropped;
    // The order matters: the slot count skips every declaration these two put into dropped.
    checkMessageLines(text, layout, names, game, dropped, findings);
    checkParameters(text, layout, names, dropped, findings);
    // A script the engine rejects has no symbols at all; its slots are of no interest.
    if (layout.codeStart >= 0 && !parsed.syntaxError && !parsed.nestingTooDeep)
        checkSymbolSlots(text, layout, scanned, names, verbs, game, dropped, findings);
    return findings;
}

}
