#include "check/CodeChecks.h"

#include "check/DeclarationChecks.h"
#include "check/TextPositions.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <climits>
#include <optional>

namespace coglang {

namespace {

// The names a script knows besides the engine's: its declarations and labels, in lower case.
struct ScriptNames {
    QHash<QString, int> declarations; // name -> offset of the first declaration
    QSet<QString> labels;
    QVector<QString> lowerLabels; // of each label of the parsed code, in order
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

// The verb closest to a misspelt name; its name is empty when none is close.
struct VerbSuggestion {
    QString name;
    bool single = false; // no other verb is as close
};

VerbSuggestion closestVerb(const QString& name, const EngineVerbs& verbs, Game game)
{
    // Edit distance with adjacent swaps; short names allow one edit, longer ones two.
    const int allowed = name.size() < 6 ? 1 : 2;
    QString best;
    bool tied = false;
    int bestDistance = allowed + 1;
    QVector<int> previousRow, row, beforePrevious;
    for (auto it = verbs.all().cbegin(); it != verbs.all().cend(); ++it) {
        const VerbInfo& verb = it.value();
        if (!existsIn(verb.origin, game) || qAbs(verb.name.size() - name.size()) > allowed)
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
        if (distance == bestDistance)
            tied = true;
        if (distance < bestDistance)
            tied = false;
        if (distance < bestDistance || (distance == bestDistance && verb.name < best)) {
            bestDistance = distance;
            best = verb.name;
        }
    }
    return {best, !best.isEmpty() && !tied};
}

class VerbSuggestions {
public:
    VerbSuggestions(const EngineVerbs& verbs, Game game)
        : verbs_(verbs)
        , game_(game)
    {
    }

    VerbSuggestion forName(const QString& lowerName)
    {
        const auto known = cache_.constFind(lowerName);
        if (known != cache_.constEnd())
            return known.value();
        // Each suggestion compares the name with every verb; a text full of unknown names gets
        // suggestions for its first ones only.
        if (cache_.size() >= 200)
            return {};
        const VerbSuggestion suggestion = closestVerb(lowerName, verbs_, game_);
        cache_.insert(lowerName, suggestion);
        return suggestion;
    }

private:
    const EngineVerbs& verbs_;
    Game game_;
    QHash<QString, VerbSuggestion> cache_;
};

// The verb's name in the letter case of the misspelt name where the two agree, in the verb's own
// case in between: "SetThingFlag" becomes "SetThingFlags".
QString inWrittenCase(const QString& written, const QString& verb)
{
    int prefix = 0;
    while (prefix < written.size() && prefix < verb.size() && written.at(prefix).toLower() == verb.at(prefix))
        ++prefix;
    int suffix = 0;
    while (suffix < written.size() - prefix && suffix < verb.size() - prefix
        && written.at(written.size() - 1 - suffix).toLower() == verb.at(verb.size() - 1 - suffix))
        ++suffix;
    return written.left(prefix) + verb.mid(prefix, verb.size() - prefix - suffix) + written.right(suffix);
}

void checkCalls(QStringView text, const ParsedCode& parsed, const ScriptNames& names, const EngineVerbs& verbs,
    Game game, QVector<Finding>& findings)
{
    const TextPositions positions(text);
    VerbSuggestions suggestions(verbs, game);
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
                verb && existsIn(verb->origin, game)
                    ? QStringLiteral("\"%1\" is hidden by the declaration on line %2: this call does nothing.")
                          .arg(written)
                          .arg(line)
                    : QStringLiteral(
                        "\"%1\" is a symbol of this script (line %2), not a verb: calling it does nothing.")
                          .arg(written)
                          .arg(line));
            continue;
        }
        if (names.labels.contains(lower)) {
            report(FindingKind::UnknownVerb,
                QStringLiteral("\"%1\" is a label, not a verb: calling it does nothing (write \"call %1;\").")
                    .arg(written));
            continue;
        }
        if (!verb) {
            const VerbSuggestion suggestion = suggestions.forName(lower);
            report(FindingKind::UnknownVerb,
                suggestion.name.isEmpty()
                    ? QStringLiteral("Unknown verb \"%1\": the engine ignores the call.").arg(written)
                    : QStringLiteral("Unknown verb \"%1\" (did you mean \"%2\"?): the engine ignores the call.")
                          .arg(written, suggestion.name));
            // The name is mended only when one verb is closest and takes the arguments as written.
            const VerbInfo* suggested = suggestion.single ? verbs.find(suggestion.name) : nullptr;
            if (suggested && !names.declarations.contains(suggestion.name) && !names.labels.contains(suggestion.name)
                && (suggested->conditionalArguments || call.arguments.size() == suggested->parameterTypes.size())) {
                const QString replacement = inWrittenCase(written, suggested->name);
                findings.last().fix =
                    Fix{call.name.start, call.name.length, replacement, QStringLiteral("Write %1").arg(replacement)};
            }
            continue;
        }
        if (!existsIn(verb->origin, game)) {
            const QString where = verb->origin == Origin::EngineReimplementation
                ? QStringLiteral("\"%1\" exists only in a modern rebuild of the engine").arg(written)
                : QStringLiteral("\"%1\" is a verb of %2 only").arg(written, originDisplayName(verb->origin));
            report(FindingKind::ForeignVerb,
                where + QStringLiteral(": %1 ignores the call.").arg(originDisplayName(gameOrigin(game))));
            continue;
        }
        const int argumentCount = int(call.arguments.size());
        if (verb->conditionalArguments || argumentCount == verb->parameterTypes.size())
            continue;
        const QString parameters = verb->parameterTypes.isEmpty()
            ? QString()
            : QStringLiteral(" (%1)").arg(verb->parameterTypes.join(QStringLiteral(", ")));
        const QString consequence = argumentCount < verb->parameterTypes.size()
            ? QStringLiteral("the verb takes the missing values from whatever else is on the stack")
            : QStringLiteral("the extra values stay on the stack and upset what comes next");
        report(FindingKind::ArgumentCount,
            QStringLiteral("\"%1\" takes %2%3, this call passes %4: %5.")
                .arg(written, argumentCountText(int(verb->parameterTypes.size())), parameters,
                    argumentCount == 0 ? QStringLiteral("none") : QString::number(argumentCount), consequence));
    }
}

// The kind of value an argument holds, as far as the script itself tells: a literal, a symbol of a
// type that code does not turn into another kind, or a verb's vector or string result. Empty when
// only the run tells; flex and int variables take whatever code stores in them.
QString argumentKind(
    QStringView text, const Argument& argument, const QHash<QString, QString>& declaredTypes, const EngineVerbs& verbs)
{
    switch (argument.form) {
    case ArgumentForm::Number: return QStringLiteral("number");
    case ArgumentForm::String: return QStringLiteral("string");
    case ArgumentForm::Vector: return QStringLiteral("vector");
    case ArgumentForm::Name: {
        const QString type = declaredTypes.value(lowerText(text, argument.name));
        const auto typeClass = symbolTypeClass(type);
        if (type == QLatin1String("vector") || typeClass == SymbolTypeClass::Linkable
            || typeClass == SymbolTypeClass::Resource)
            return type;
        return {};
    }
    case ArgumentForm::VerbCall: {
        const QString name = lowerText(text, argument.name);
        const VerbInfo* verb = declaredTypes.contains(name) ? nullptr : verbs.find(name);
        if (verb && (verb->resultType == QLatin1String("vector") || verb->resultType == QLatin1String("string")))
            return verb->resultType;
        return {};
    }
    case ArgumentForm::Other: break;
    }
    return {};
}

bool isFileResource(const QString& kind)
{
    return kind == QLatin1String("template") || kind == QLatin1String("sound") || kind == QLatin1String("material")
        || kind == QLatin1String("model") || kind == QLatin1String("keyframe");
}

// Whether a verb that takes a parameter of this type can use a value of this kind.
bool fits(const QString& parameter, const QString& kind)
{
    if (kind.isEmpty() || parameter.isEmpty() || parameter == QLatin1String("any") || parameter == kind)
        return true;
    if (parameter == QLatin1String("vector"))
        return kind == QLatin1String("number"); // a number where a vector goes reads as the zero vector
    if (kind == QLatin1String("vector") || kind == QLatin1String("string"))
        return false;
    if (parameter == QLatin1String("string"))
        return kind == QLatin1String("number");
    if (parameter == QLatin1String("int") || parameter == QLatin1String("flex"))
        return !isFileResource(kind); // things, sectors, surfaces and cogs are numbered
    return kind == QLatin1String("number");
}

QString withArticle(const QString& type)
{
    const bool vowel = QStringLiteral("aeio").contains(type.at(0));
    return (vowel ? QStringLiteral("an ") : QStringLiteral("a ")) + type;
}

QString kindDescription(QStringView text, const Argument& argument, const QString& kind)
{
    const QString written = writtenText(text, argument.span);
    const QString shown = written.size() > 40 ? written.left(37) + QStringLiteral("...") : written;
    if (argument.form == ArgumentForm::VerbCall)
        return QStringLiteral("%1 gives %2").arg(shown, withArticle(kind));
    if (argument.form == ArgumentForm::Name)
        return QStringLiteral("\"%1\" is %2 symbol").arg(shown, withArticle(kind));
    return QStringLiteral("%1 is %2").arg(shown, withArticle(kind));
}

// The verb a verb's notes say it runs before taking its own arguments, or null.
const VerbInfo* verbRunFirst(const VerbInfo& verb, const EngineVerbs& verbs)
{
    static const QRegularExpression runs(QStringLiteral("\\bruns (\\w+)"));
    const QRegularExpressionMatch match = runs.match(verb.notes);
    return match.hasMatch() ? verbs.find(match.captured(1).toLower()) : nullptr;
}

// The parameter types the arguments of a call fill, in the form the call is written; nullopt when
// the count fits no form. The verb pops its arguments last first, and one whose earlier pops
// depend on a condition (a valid vector popped, a game setting) always pops its last parameters:
// a shorter call fills those. A verb that first runs another takes that verb's arguments last.
std::optional<QStringList> writtenForm(const VerbInfo& verb, int argumentCount, const EngineVerbs& verbs)
{
    const QStringList& parameters = verb.parameterTypes;
    if (argumentCount == parameters.size())
        return parameters;
    if (!verb.conditionalArguments)
        return std::nullopt;
    if (argumentCount < parameters.size())
        return parameters.mid(parameters.size() - argumentCount);
    const VerbInfo* first = verbRunFirst(verb, verbs);
    if (first && argumentCount == parameters.size() + first->parameterTypes.size())
        return parameters + first->parameterTypes;
    return std::nullopt;
}

void checkArgumentTypes(QStringView text, const CogLayout& layout, const ParsedCode& parsed, const ScriptNames& names,
    const EngineVerbs& verbs, Game game, QVector<Finding>& findings)
{
    QHash<QString, QString> declaredTypes;
    for (const Declaration& declaration : layout.declarations) {
        if (!declaration.hasName())
            continue;
        const QString lower = keyOf(text, declaration.nameWord()).toString().toLower();
        // A name declared twice with different types could be either.
        const auto known = declaredTypes.constFind(lower);
        declaredTypes.insert(lower,
            known == declaredTypes.constEnd() || known.value() == declaration.type ? declaration.type : QString());
    }
    for (const CallSite& call : parsed.calls) {
        const QString lower = lowerText(text, call.name);
        const VerbInfo* verb = verbs.find(lower);
        if (!verb || !existsIn(verb->origin, game) || names.declarations.contains(lower)
            || names.labels.contains(lower)) {
            continue;
        }
        const std::optional<QStringList> form = writtenForm(*verb, int(call.arguments.size()), verbs);
        if (!form)
            continue;
        for (int i = 0; i < call.arguments.size(); ++i) {
            const Argument& argument = call.arguments.at(i);
            const QString& parameter = form->at(i);
            const QString kind = argumentKind(text, argument, declaredTypes, verbs);
            if (fits(parameter, kind))
                continue;
            findings.append(
                makeFinding(FindingKind::ArgumentType, Severity::Warning, argument.span.start, argument.span.length,
                    QStringLiteral("\"%1\" takes %2 as argument %3, but %4: the verb cannot use it.")
                        .arg(writtenText(text, call.name), withArticle(parameter))
                        .arg(i + 1)
                        .arg(kindDescription(text, argument, kind))));
        }
    }
}

// What a local of this type without a default holds: 0, which verbs read as the level's first
// object or resource of the kind (the expansion reads sound 0 as none).
QString meaningOfZero(const QString& type, Game game)
{
    if (type == QLatin1String("thing"))
        return QStringLiteral("0, the level's first thing, so verbs given it act on that thing");
    if (type == QLatin1String("sector") || type == QLatin1String("surface"))
        return QStringLiteral("0, the level's first %1, so verbs given it act on that %1").arg(type);
    if (type == QLatin1String("cog"))
        return QStringLiteral("0, the level's first cog, so messages sent to it go to that cog");
    if (type == QLatin1String("sound") && game == Game::MysteriesOfTheSith)
        return QStringLiteral("0 and no file of its own, which verbs read as no sound");
    const QString kind = type == QLatin1String("ai") ? QStringLiteral("AI") : type;
    return QStringLiteral("0 and no file of its own, so verbs take the level's first %1").arg(kind);
}

// A local without a default holds 0 when the level starts and afterwards whatever the last event
// left in it. Each handler runs from its label to the first "return" or "stop" of the outermost
// level; a "call" or "goto" before the name's first use may set it. A resource with a default is
// loaded and so set. Flex, int and vector locals also get a note when a handler reads them before
// it sets them: code keeps counters and flags in those; the other kinds hold what code gave them.
void checkLocalsReadBeforeSet(
    QStringView text, const CogLayout& layout, const ParsedCode& parsed, Game game, QVector<Finding>& findings)
{
    QHash<QString, bool> candidates; // lower-case name -> still a candidate
    QHash<QString, QString> types;   // lower-case name -> type of its first declaration
    QHash<QString, int> declarationOrder;
    QSet<QString> declaredMessages;
    for (int i = 0; i < layout.declarations.size(); ++i) {
        const Declaration& declaration = layout.declarations.at(i);
        if (!declaration.hasName())
            continue;
        const ConfigToken& name = declaration.nameWord();
        const QString lower = keyOf(text, name).toString().toLower();
        if (!declarationOrder.contains(lower))
            declarationOrder.insert(lower, i);
        if (declaration.typeClass == SymbolTypeClass::Message) {
            declaredMessages.insert(lower);
            continue;
        }
        bool local = false;
        for (int j = 2; j < declaration.words.size(); ++j)
            local =
                local || keyOf(text, declaration.words.at(j)).compare(QLatin1String("local"), Qt::CaseInsensitive) == 0;
        // A default written without "=" is reported as lost, and making it mends this too.
        const bool candidate = local && !name.hasValue() && !defaultWithoutEquals(text, declaration);
        candidates.insert(lower, candidate && candidates.value(lower, true));
        if (!types.contains(lower))
            types.insert(lower, declaration.type);
    }
    // "name[i] = ..." stores to a slot after the name's, which may be any later declaration.
    int firstIndexedStore = INT_MAX;
    QSet<QString> stored;
    for (const NameUse& use : parsed.uses) {
        if (!use.store)
            continue;
        const QString lower = lowerText(text, use.name);
        stored.insert(lower);
        if (use.indexed)
            firstIndexedStore = std::min(firstIndexedStore, declarationOrder.value(lower, INT_MAX));
    }
    for (auto it = candidates.begin(); it != candidates.end(); ++it) {
        if (it.value() && declarationOrder.value(it.key()) > firstIndexedStore)
            it.value() = false;
    }
    // Per name: whether some handler sets it before reading, and the first read before any setting.
    QSet<QString> setFirstSomewhere;
    QHash<QString, TextSpan> firstEarlyRead;
    for (const TextSpan& label : parsed.labels) {
        if (!declaredMessages.contains(lowerText(text, label)))
            continue;
        int end = INT_MAX;
        for (const TextSpan& stop : parsed.outermostReturns) {
            if (stop.start > label.start) {
                end = stop.start;
                break;
            }
        }
        int firstJump = INT_MAX;
        for (const Jump& jump : parsed.jumps) {
            if (jump.keyword.start > label.start && jump.keyword.start < end) {
                firstJump = jump.keyword.start;
                break;
            }
        }
        QSet<QString> seen;
        for (const NameUse& use : parsed.uses) {
            if (use.name.start <= label.start || use.name.start >= end || (use.indexed && !use.store))
                continue;
            const QString lower = lowerText(text, use.name);
            if (!candidates.value(lower) || seen.contains(lower))
                continue;
            seen.insert(lower);
            if (use.store || use.name.start > firstJump)
                setFirstSomewhere.insert(lower);
            else if (!firstEarlyRead.contains(lower) || use.name.start < firstEarlyRead.value(lower).start)
                firstEarlyRead.insert(lower, use.name);
        }
    }
    for (auto it = firstEarlyRead.cbegin(); it != firstEarlyRead.cend(); ++it) {
        if (setFirstSomewhere.contains(it.key()))
            continue;
        const QString written = writtenText(text, it.value());
        const bool neverSet = !stored.contains(it.key());
        const QString& type = types.value(it.key());
        const bool valueType = symbolTypeClass(type) == SymbolTypeClass::Value;
        if (!neverSet && !valueType)
            continue;
        QString message;
        if (!neverSet) {
            message = QStringLiteral("The local \"%1\" has no default and is read before this handler sets it: it "
                                     "reads 0 the first time, then what the last event left in it.")
                          .arg(written);
        } else if (valueType) {
            message = QStringLiteral("The local \"%1\" has no default and no statement sets it: it always reads 0.")
                          .arg(written);
        } else {
            message = QStringLiteral("The local %1 \"%2\" has no default and no statement sets it: it always holds %3.")
                          .arg(type, written, meaningOfZero(type, game));
        }
        findings.append(makeFinding(FindingKind::LocalReadBeforeSet, neverSet ? Severity::Warning : Severity::Note,
            it.value().start, it.value().length, message));
    }
}

// Where a new "message" line goes: after the last message declaration, or else before the
// symbols' "end"; it is written the way its neighbour is (indentation, blanks after the type word,
// line break).
struct MessageInsertion {
    int offset = 0;
    QString indent;
    QString separator; // between "message" and the name
    QString lineBreak;
};

QString leadingBlanks(QStringView text, int lineStart)
{
    int end = lineStart;
    while (end < text.size() && (text.at(end) == QLatin1Char(' ') || text.at(end) == QLatin1Char('\t')))
        ++end;
    return text.mid(lineStart, end - lineStart).toString();
}

int lineStartOf(QStringView text, int offset)
{
    return offset == 0 ? 0 : int(text.lastIndexOf(QLatin1Char('\n'), offset - 1)) + 1;
}

std::optional<MessageInsertion> messageInsertion(QStringView text, const CogLayout& layout)
{
    const Declaration* lastMessage = nullptr;
    const Declaration* lastDeclaration = nullptr;
    for (const Declaration& declaration : layout.declarations) {
        lastDeclaration = &declaration;
        if (declaration.typeClass == SymbolTypeClass::Message && declaration.hasName())
            lastMessage = &declaration;
    }
    MessageInsertion insertion;
    insertion.separator = QStringLiteral(" ");
    int breakAt = -1; // the line break before or at the insertion
    if (lastMessage) {
        const ConfigToken& last = lastMessage->words.back();
        breakAt = int(text.indexOf(QLatin1Char('\n'), last.start + last.length));
        if (breakAt < 0)
            return {};
        insertion.offset = breakAt + 1;
        const ConfigToken& type = lastMessage->typeWord();
        insertion.indent = leadingBlanks(text, lineStartOf(text, type.start));
        const int typeEnd = type.start + type.length;
        const QStringView blanks = text.mid(typeEnd, lastMessage->nameWord().start - typeEnd);
        if (std::all_of(
                blanks.begin(), blanks.end(), [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }))
            insertion.separator = blanks.toString();
    } else if (layout.symbolsEndStart > 0) {
        insertion.offset = lineStartOf(text, layout.symbolsEndStart);
        breakAt = insertion.offset - 1;
        const int neighbour = lastDeclaration ? lastDeclaration->typeWord().start : layout.symbolsEndStart;
        insertion.indent = leadingBlanks(text, lineStartOf(text, neighbour));
    } else {
        return {};
    }
    if (breakAt < 2)
        return {};
    const bool crLf = text.at(breakAt - 1) == QLatin1Char('\r');
    // A backslash at the end of the line before would join the new line to it.
    if (text.at(breakAt - (crLf ? 2 : 1)) == QLatin1Char('\\'))
        return {};
    insertion.lineBreak = crLf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    return insertion;
}

void checkLabels(QStringView text, const CogLayout& layout, const ParsedCode& parsed, const ScriptNames& names,
    Game game, QVector<Finding>& findings)
{
    const auto insertion = messageInsertion(text, layout);
    QSet<QString> declaredMessages;
    for (const Declaration& declaration : layout.declarations) {
        if (declaration.typeClass == SymbolTypeClass::Message && declaration.hasName())
            declaredMessages.insert(keyOf(text, declaration.nameWord()).toString().toLower());
    }
    for (int i = 0; i < parsed.labels.size(); ++i) {
        const TextSpan& label = parsed.labels.at(i);
        const QString& lower = names.lowerLabels.at(i);
        if (!isGameMessage(lower, game) || declaredMessages.contains(lower))
            continue;
        const QString written = writtenText(text, label);
        // A label the code jumps to is most likely meant as a subroutine that happens to carry the name.
        const bool jumpedTo = std::any_of(parsed.jumps.cbegin(), parsed.jumps.cend(),
            [&](const Jump& jump) { return lowerText(text, jump.target) == lower; });
        findings.append(makeFinding(FindingKind::UndeclaredMessageLabel, jumpedTo ? Severity::Note : Severity::Warning,
            label.start, label.length,
            jumpedTo ? QStringLiteral("\"%1:\" has a message's name, but the symbols have no \"message %2\" line: it "
                                      "runs only when the code jumps to it, never on the event.")
                           .arg(written, lower)
                     : QStringLiteral("\"%1:\" looks like a handler, but the symbols have no \"message %2\" line: the "
                                      "event never runs it.")
                           .arg(written, lower)));
        // A label the code jumps to may be meant to run only then: declaring it is the author's call.
        if (insertion && !jumpedTo) {
            findings.last().fix = Fix{insertion->offset, 0,
                insertion->indent + QStringLiteral("message") + insertion->separator + lower + insertion->lineBreak,
                QStringLiteral("Declare message %1").arg(lower)};
        }
    }
}

void checkJumps(QStringView text, const ParsedCode& parsed, const ScriptNames& names, QVector<Finding>& findings)
{
    for (const Jump& jump : parsed.jumps) {
        const QString target = lowerText(text, jump.target);
        if (names.labels.contains(target))
            continue;
        const QString written = writtenText(text, jump.target);
        findings.append(
            makeFinding(FindingKind::JumpToNonLabel, Severity::Warning, jump.target.start, jump.target.length,
                QStringLiteral("There is no label \"%1:\" in this script for \"%2 %1\" to go to.")
                    .arg(written, writtenText(text, jump.keyword).toLower())));
    }
}

bool isEngineName(const QString& lower, const EngineVerbs& verbs)
{
    return verbs.find(lower) || messageOrigin(lower) || isGlobalVariable(lower);
}

void checkVariables(QStringView text, const ParsedCode& parsed, const ScriptNames& names, const EngineVerbs& verbs,
    Game game, QVector<Finding>& findings)
{
    QSet<QString> assigned;
    QSet<QString> reportedWrites;
    for (const TextSpan& write : parsed.writes) {
        const QString lower = lowerText(text, write);
        assigned.insert(lower);
        if (names.declarations.contains(lower) || reportedWrites.contains(lower))
            continue;
        if (!isGameVerb(verbs, lower, game) && !isGameMessage(lower, game))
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

// A verb's name without "()" is read like a variable: the expression gets the verb's entry in the
// engine's table, and the verb does not run. A name the script declares or stores to is its own.
void checkVerbsWithoutParentheses(QStringView text, const ParsedCode& parsed, const ScriptNames& names,
    const EngineVerbs& verbs, Game game, QVector<Finding>& findings)
{
    QSet<QString> assigned;
    for (const TextSpan& write : parsed.writes)
        assigned.insert(lowerText(text, write));
    for (const NameUse& use : parsed.uses) {
        if (use.store)
            continue;
        const QString lower = lowerText(text, use.name);
        if (names.declarations.contains(lower) || names.labels.contains(lower) || assigned.contains(lower)
            || !isGameVerb(verbs, lower, game)) {
            continue;
        }
        const VerbInfo* verb = verbs.find(lower);
        const QString written = writtenText(text, use.name);
        const bool takesNothing = verb->parameterTypes.isEmpty() && !verb->conditionalArguments;
        Finding finding =
            makeFinding(FindingKind::VerbWithoutParentheses, Severity::Warning, use.name.start, use.name.length,
                QStringLiteral("\"%1\" is a verb written without parentheses: it is not called, and the value here is "
                               "the verb's entry in the engine, not its result (write %1(%2)).")
                    .arg(written, takesNothing ? QString() : QStringLiteral("...")));
        // "Verb[i]" reads a slot after the verb's; "Verb()[i]" would be another expression.
        if (takesNothing && !use.indexed) {
            finding.fix = Fix{
                use.name.start + use.name.length, 0, QStringLiteral("()"), QStringLiteral("Write %1()").arg(written)};
        }
        findings.append(finding);
    }
}

void checkEnd(QStringView text, const ScannedCode& scanned, QVector<Finding>& findings)
{
    if (scanned.endKeywordStart < 0) {
        int last = int(text.size()) - 1;
        while (last >= 0 && text.at(last).isSpace())
            --last;
        if (last >= 0) {
            findings.append(makeFinding(FindingKind::MissingCodeEnd, Severity::Note, last, 1,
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

QVector<Finding> checkCode(QStringView text, const CogLayout& layout, const ScannedCode& scanned,
    const ParsedCode& parsed, const EngineVerbs& verbs, Game game)
{
    QVector<Finding> findings;
    const TextPositions positions(text);
    if (parsed.syntaxError) {
        findings.append(makeFinding(FindingKind::SyntaxError, Severity::Error, parsed.syntaxError->where.start,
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
    checkCalls(text, parsed, names, verbs, game, findings);
    checkArgumentTypes(text, layout, parsed, names, verbs, game, findings);
    checkLabels(text, layout, parsed, names, game, findings);
    for (const TextSpan& equals : parsed.assignmentsUsedAsValues) {
        findings.append(makeFinding(FindingKind::AssignmentUsedAsValue, Severity::Warning, equals.start, equals.length,
            QStringLiteral("An assignment gives no value in cog: what uses it here gets whatever "
                           "else is on the stack (to compare, write ==).")));
    }
    // The checks below need the whole code: a label or an assignment may come after a syntax error.
    if (parsed.syntaxError || parsed.nestingTooDeep)
        return findings;
    checkJumps(text, parsed, names, findings);
    checkVariables(text, parsed, names, verbs, game, findings);
    checkVerbsWithoutParentheses(text, parsed, names, verbs, game, findings);
    checkLocalsReadBeforeSet(text, layout, parsed, game, findings);
    return findings;
}

}
