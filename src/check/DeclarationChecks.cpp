/*
 * Turns what readCogLayout found into findings, each a severity, a message, a span of the text and
 * at times a Fix that replaces a span. checkLayout maps every layout problem to an Error, or to a
 * Warning for a flags line that loses its value, while checkDeclarations runs a fixed series of
 * checks on each named declaration and then compares its lowercased name with those seen before.
 * The checks work out what the engine's line reader actually reads and choose Note over Warning
 * when the symbol still ends up with the value that was meant. A fix is offered only where the
 * meant text can be inferred.
 */
#include "check/DeclarationChecks.h"

#include "check/TextPositions.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>

#include <limits>
#include <optional>

namespace coglang {

namespace {

// Appended to every Error message a layout problem produces.
const QString rejectedWhole = QStringLiteral(": the engine rejects the whole script.");

bool startsWithSlashes(QStringView text, int offset)
{
    return text.mid(offset, 2) == QLatin1String("//");
}

// A line that starts with "//" where the engine reads lines: "#" makes it the remark it was meant to be.
Finding slashesRemark(FindingKind kind, const LayoutProblem& problem)
{
    // The fix swaps the two slashes for one '#': "//note" becomes "#/note", which the line reader
    // then skips because of its first character.
    Finding finding = makeFinding(kind, Severity::Error, problem.start, problem.length,
        QStringLiteral("\"//\" starts no remark before the code section (begin the line with # instead)")
            + rejectedWhole);
    finding.fix = Fix{problem.start, 2, QStringLiteral("#"), QStringLiteral("Begin the remark with #")};
    return finding;
}

// The words of the physical line from offset on, up to its remark, with offsets in the whole text.
QVector<ConfigToken> wordsFrom(QStringView text, int offset)
{
    // Only LF ends the line here; a CR before it is a separator to splitConfigWords anyway. Word
    // offsets are moved by offset so they point into the whole text.
    qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), offset);
    if (lineEnd < 0)
        lineEnd = text.size();
    QStringView rest = text.mid(offset, lineEnd - offset);
    const int commentStart = configCommentStart(rest);
    if (commentStart >= 0)
        rest = rest.left(commentStart);
    QVector<ConfigToken> words = splitConfigWords(rest);
    for (ConfigToken& word : words)
        word.start += offset;
    return words;
}

// Blanks, commas and "=" only: no line break, so no backslash joins the words from two lines.
bool onlyBlanksBetween(QStringView text, int from, int to)
{
    // '=' counts as a blank so that "key = value" passes; CR, LF and a backslash do not, so a
    // value reached across a joined line break is refused.
    for (int i = from; i < to; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char(',') && c != QLatin1Char('='))
            return false;
    }
    return true;
}

// The value that a key split from its "=" by blanks was meant to have: the word after "key=" or
// after a lone "=", or the rest of "=value". Empty when no such value follows on the line.
struct JoinedValue {
    int keyEnd = 0;
    int valueStart = 0; // where the value's own characters start
    int valueLength = 0;
};

// Three spellings are recognised, with speed as key: "speed= 2" takes the next word; "speed =2"
// takes the rest of "=2" unless that holds another '='; "speed = 2" takes the word after the lone
// "=". A plain word has no '=' of its own, is no extension name and starts no "//" remark, so
// "speed= local" keeps its empty default. The result is dropped when anything but blanks, commas
// and '=' lies between key and value.
std::optional<JoinedValue> valueAcrossBlanks(QStringView text, const QVector<ConfigToken>& words, int keyIndex)
{
    if (keyIndex + 1 >= words.size())
        return {};
    const ConfigToken& key = words.at(keyIndex);
    const ConfigToken& next = words.at(keyIndex + 1);
    const int keyEnd = key.start + key.keyLength();
    const auto plainWord = [&text](const ConfigToken& word) {
        return !word.hasValue() && !isSymbolExtension(keyOf(text, word).toString().toLower())
            && !text.mid(word.start).startsWith(QLatin1String("//"));
    };
    std::optional<JoinedValue> joined;
    if (key.hasValue() && key.valueLength() == 0 && key.length == key.keyLength() + 1) {
        if (plainWord(next))
            joined = JoinedValue{keyEnd, next.start, next.length};
    } else if (!key.hasValue() && next.hasValue() && next.keyLength() == 0) {
        if (next.valueLength() > 0 && valueOf(text, next).indexOf(QLatin1Char('=')) < 0)
            joined = JoinedValue{keyEnd, next.valueStart(), next.valueLength()};
        else if (next.length == 1 && keyIndex + 2 < words.size() && plainWord(words.at(keyIndex + 2)))
            joined = JoinedValue{keyEnd, words.at(keyIndex + 2).start, words.at(keyIndex + 2).length};
    }
    if (joined && !onlyBlanksBetween(text, keyEnd, joined->valueStart))
        joined.reset();
    return joined;
}

// The fix that writes key=value for a key split from its value by blanks around "=".
std::optional<Fix> joiningFix(QStringView text, const QVector<ConfigToken>& words, int keyIndex)
{
    const auto joined = valueAcrossBlanks(text, words, keyIndex);
    if (!joined)
        return {};
    const QStringView key = keyOf(text, words.at(keyIndex));
    const QStringView value = text.mid(joined->valueStart, joined->valueLength);
    return Fix{joined->keyEnd, joined->valueStart - joined->keyEnd, QStringLiteral("="),
        QStringLiteral("Write %1=%2").arg(key, value)};
}

// Each problem kind maps to one finding; CodeInsideSymbols reuses FindingKind::MissingSymbolsEnd
// with its own message. Only a flags line without its value is a Warning, and its fix treats the
// word at problem.start as the key, so it appears only when that word and its value match a
// spelling valueAcrossBlanks knows.
Finding layoutFinding(QStringView text, const LayoutProblem& problem)
{
    const auto fatal = [&problem](FindingKind kind, const QString& message) {
        return makeFinding(kind, Severity::Error, problem.start, problem.length, message);
    };
    switch (problem.kind) {
    case LayoutProblemKind::TextBeforeSymbols:
        if (startsWithSlashes(text, problem.start))
            return slashesRemark(FindingKind::TextBeforeSymbols, problem);
        return fatal(FindingKind::TextBeforeSymbols,
            QStringLiteral("Only # or ; remarks and a flags line may come before \"symbols\"") + rejectedWhole);
    case LayoutProblemKind::TextBetweenSections:
        if (startsWithSlashes(text, problem.start))
            return slashesRemark(FindingKind::TextBetweenSections, problem);
        return fatal(FindingKind::TextBetweenSections,
            QStringLiteral("Only # or ; remarks may come between the symbols' \"end\" and \"code\"") + rejectedWhole);
    case LayoutProblemKind::NoSymbols:
        return fatal(FindingKind::NoSymbols, QStringLiteral("There is no \"symbols\" line") + rejectedWhole);
    case LayoutProblemKind::MissingSymbolsEnd:
        return fatal(
            FindingKind::MissingSymbolsEnd, QStringLiteral("The symbols section has no \"end\"") + rejectedWhole);
    case LayoutProblemKind::CodeInsideSymbols:
        return fatal(FindingKind::MissingSymbolsEnd,
            QStringLiteral("The symbols section has no \"end\" before \"code\"") + rejectedWhole);
    case LayoutProblemKind::NoCode:
        return fatal(
            FindingKind::NoCode, QStringLiteral("No \"code\" line follows the symbols' \"end\"") + rejectedWhole);
    case LayoutProblemKind::FlagsWithoutValue: {
        Finding finding = makeFinding(FindingKind::FlagsWithoutValue, Severity::Warning, problem.start, problem.length,
            QStringLiteral("Write the flags as flags=0x40, without blanks: as written the engine does "
                           "not read the value."));
        finding.fix = joiningFix(text, wordsFrom(text, problem.start), 0);
        return finding;
    }
    }
    return {};
}

QString lowerKey(QStringView text, const ConfigToken& word)
{
    return keyOf(text, word).toString().toLower();
}

// Chooses "an" only before a type starting with 'i', as in "an int" against "a flex".
QString typeArticle(const QString& type)
{
    return type.startsWith(QLatin1Char('i')) ? QStringLiteral("an") : QStringLiteral("a");
}

// Declared ahead because checkBlanksAroundEquals, defined before them, calls them.
std::optional<double> meantNumber(QStringView value);
bool takesNumberDefault(const Declaration& declaration);

// How the engine misreads a default, and the default written so that it reads as meant when that
// is certain. Nothing when the default reads as it shows.
struct Misreading {
    Severity severity = Severity::Warning;
    QString message;
    std::optional<QString> meant; // the default written as the engine reads it
};
std::optional<Misreading> misreading(const Declaration& declaration, const QString& written, QStringView value);

// A lost or misread default does no harm when the symbol reads what the default meant anyway.
Severity lostValueSeverity(std::optional<double> meant, double reads)
{
    return meant && *meant == reads ? Severity::Note : Severity::Warning;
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
        const bool carriesValue = isName
            ? declaration.typeClass != SymbolTypeClass::Message && declaration.type != QLatin1String("vector")
            : key == QLatin1String("linkid") || key == QLatin1String("mask");
        if (!carriesValue || key.isEmpty())
            continue;
        // "name=" before an extension or a "//" remark is an empty value written on purpose.
        const bool nextIsValue =
            !isSymbolExtension(lowerKey(text, next)) && !text.mid(next.start).startsWith(QLatin1String("//"));
        // equalsEndsWord is "name= value"; equalsStartsNext covers "name =value" and "name =
        // value".
        const bool equalsEndsWord = word.hasValue() && word.valueLength() == 0 && nextIsValue;
        const bool equalsStartsNext = !word.hasValue() && next.hasValue() && next.keyLength() == 0;
        if (!equalsEndsWord && !equalsStartsNext)
            continue;
        const int equalsAt = equalsEndsWord ? word.start + word.equalsOffset : next.start;
        const QString written = keyOf(text, word).toString();
        // A number default lost this way leaves the symbol at 0.
        Severity severity = Severity::Warning;
        // The lost default is taken where the blanks put it: the next word's key after "name=",
        // the rest of the next word after "name =", or the word after a lone "=". "flex x = 0"
        // meant 0, which the symbol reads anyway, so it is a Note.
        if (isName && takesNumberDefault(declaration)) {
            QStringView value = equalsEndsWord ? keyOf(text, next) : valueOf(text, next);
            if (value.isEmpty() && i + 2 < words.size())
                value = keyOf(text, words.at(i + 2));
            severity = lostValueSeverity(meantNumber(value), 0);
        }
        Finding finding = makeFinding(FindingKind::BlanksAroundEquals, severity, equalsAt, 1,
            severity == Severity::Note
                ? QStringLiteral("Blanks around \"=\": the engine reads \"%1\" without its value, which is harmless "
                                 "here as %1 reads 0 all the same (write %1=value with no blanks).")
                      .arg(written)
                : QStringLiteral("Blanks around \"=\": the engine reads \"%1\" without its value "
                                 "(write %1=value with no blanks).")
                      .arg(written));
        // A default that would be misread once joined is better left for the author to write anew.
        const auto joined = valueAcrossBlanks(text, words, i);
        // For linkid and mask the fix is offered whenever a value is found; for the name it is
        // withheld when misreading() objects to the joined default, as for "int n = 0x10".
        if (joined && !(isName && misreading(declaration, written, text.mid(joined->valueStart, joined->valueLength))))
            finding.fix = joiningFix(text, words, i);
        findings.append(finding);
    }
}

// Value and message declarations get a Warning, other types a Note, both marked on the type word's
// key.
void checkUnnamed(QStringView text, const Declaration& declaration, QVector<Finding>& findings)
{
    if (declaration.hasName())
        return;
    const ConfigToken& type = declaration.typeWord();
    const QString written = keyOf(text, type).toString();
    const bool takesLeftover =
        declaration.typeClass == SymbolTypeClass::Value || declaration.typeClass == SymbolTypeClass::Message;
    findings.append(makeFinding(FindingKind::UnnamedDeclaration, takesLeftover ? Severity::Warning : Severity::Note,
        type.start, type.keyLength(),
        takesLeftover ? QStringLiteral("\"%1\" without a name: the engine may give it a name left "
                                       "over from an earlier line.")
                            .arg(written)
                      : QStringLiteral("\"%1\" without a name: the engine skips this line.").arg(written)));
}

// Silent when existsIn confirms the message's origin for the chosen game. Otherwise a name the
// code jumps to is only a Note, since its label still runs that way; any other gets a Warning that
// names the game whose table holds it when messageOrigin finds one.
void checkMessageName(QStringView text, const Declaration& declaration, const NamesInCode& namesInCode, Game game,
    QVector<Finding>& findings)
{
    const ConfigToken& name = declaration.nameWord();
    const QString lower = lowerKey(text, name);
    const auto origin = messageOrigin(lower);
    if (origin && existsIn(*origin, game))
        return;
    const QString written = keyOf(text, name).toString();
    const QString gameName = originDisplayName(gameOrigin(game));
    if (namesInCode.jumpTargets.contains(lower)) {
        findings.append(makeFinding(FindingKind::UnknownMessage, Severity::Note, name.start, name.keyLength(),
            QStringLiteral("\"%1\" is no message of %2: the engine drops this declaration, and "
                           "\"%1:\" runs only when the code jumps to it.")
                .arg(written, gameName)));
        return;
    }
    const QString message = origin
        ? QStringLiteral("\"%1\" is a message of %2 only: %3 drops this declaration and never runs \"%1:\".")
              .arg(written, originDisplayName(*origin), gameName)
        : QStringLiteral("\"%1\" is no message of the engine: it drops this declaration and never runs \"%1:\".")
              .arg(written);
    findings.append(makeFinding(FindingKind::UnknownMessage, Severity::Warning, name.start, name.keyLength(), message));
}

// Only value and message declarations are checked, word by word from index 2, and each link
// extension found gets its own Note.
void checkLinkExtensions(QStringView text, const Declaration& declaration, QVector<Finding>& findings)
{
    const bool message = declaration.typeClass == SymbolTypeClass::Message;
    if (declaration.typeClass != SymbolTypeClass::Value && !message)
        return;
    for (int i = 2; i < declaration.words.size(); ++i) {
        const ConfigToken& word = declaration.words.at(i);
        const QString key = lowerKey(text, word);
        if (!isLinkExtension(key))
            continue;
        Finding finding = message
            ? makeFinding(FindingKind::LinkOnMessage, Severity::Note, word.start, word.keyLength(),
                QStringLiteral("\"%1\" does nothing on a message line: which events reach the cog is set on "
                               "the thing, sector and surface symbols that link it.")
                    .arg(keyOf(text, word)))
            : makeFinding(FindingKind::LinkOnValueSymbol, Severity::Note, word.start, word.keyLength(),
                QStringLiteral("\"%1\" does nothing on %2 %3 symbol: only thing, sector and surface "
                               "symbols are linked.")
                    .arg(keyOf(text, word), typeArticle(declaration.type), declaration.type));
        // The word goes with the blanks before it, unless a backslash joins it from another line.
        const ConfigToken& before = declaration.words.at(i - 1);
        // The removal starts at the end of the previous word, so "flex x linkid=3" loses "
        // linkid=3" whole, value included; no fix is offered when a line break lies between.
        const int from = before.start + before.length;
        if (onlyBlanksBetween(text, from, word.start))
            finding.fix = Fix{from, word.start + word.length - from, {},
                QStringLiteral("Remove %1").arg(text.mid(word.start, word.length))};
        findings.append(finding);
    }
}

// Message declarations are never checked here. The severity rises to Warning only when
// namesInCode.called records a call of the hidden name.
void checkVerbName(QStringView text, const Declaration& declaration, const EngineVerbs& verbs,
    const NamesInCode& namesInCode, Game game, QVector<Finding>& findings)
{
    const ConfigToken& name = declaration.nameWord();
    const QString lower = lowerKey(text, name);
    if (declaration.typeClass == SymbolTypeClass::Message || !isGameVerb(verbs, lower, game))
        return;
    const QString written = keyOf(text, name).toString();
    const bool called = namesInCode.called.contains(lower);
    const QString message = called
        ? QStringLiteral("\"%1\" is also the name of a verb: this declaration hides the verb, so the calls of %1 in "
                         "this script do nothing.")
              .arg(written)
        : QStringLiteral("\"%1\" is also the name of a verb: this declaration hides the verb from this script "
                         "(harmless here, as the script does not call it).")
              .arg(written);
    findings.append(makeFinding(FindingKind::DeclarationHidesVerb, called ? Severity::Warning : Severity::Note,
        name.start, name.keyLength(), message));
}

// The number at the start of value as C's atoi reads it: sign and decimal digits; 0 without digits.
QString integerPrefix(QStringView value)
{
    int end = 0;
    if (end < value.size() && (value.at(end) == QLatin1Char('-') || value.at(end) == QLatin1Char('+')))
        ++end;
    const int digitsStart = end;
    while (end < value.size() && value.at(end).isDigit())
        ++end;
    if (end == digitsStart)
        return QStringLiteral("0");
    const qlonglong number = value.left(end).toLongLong();
    return QString::number(number);
}

// The whole value must be an optionally signed run of digits.
bool isDecimalInteger(QStringView value)
{
    static const QRegularExpression pattern(QStringLiteral("^[-+]?[0-9]+$"));
    return pattern.match(value).hasMatch();
}

// A decimal number as C's atof reads it, at the start of a text.
const QString decimalNumber = QStringLiteral("^[-+]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][-+]?[0-9]+)?");

bool isDecimalNumber(QStringView value)
{
    static const QRegularExpression pattern(decimalNumber + QLatin1Char('$'));
    return pattern.match(value).hasMatch();
}

// The number at the start of value as C's atof reads it; 0 without one.
QString numberPrefix(QStringView value)
{
    static const QRegularExpression pattern(decimalNumber);
    return QString::number(QLocale::c().toDouble(pattern.match(value).captured(0)));
}

// Linkables, cog, int, flex and float: the types whose default is read as a number.
bool takesNumberDefault(const Declaration& declaration)
{
    return declaration.typeClass == SymbolTypeClass::Linkable || declaration.type == QLatin1String("cog")
        || declaration.type == QLatin1String("int") || declaration.type == QLatin1String("flex")
        || declaration.type == QLatin1String("float");
}

// The number a default was meant to give, where it shows one: decimal, hexadecimal, or with a C
// float suffix ("2.5f"); nullopt for any other text.
std::optional<double> meantNumber(QStringView value)
{
    static const QRegularExpression suffixed(decimalNumber + QStringLiteral("[fF]$"));
    if (isDecimalNumber(value))
        return QLocale::c().toDouble(value);
    if (suffixed.match(value).hasMatch())
        return QLocale::c().toDouble(value.chopped(1));
    bool ok = false;
    const qlonglong hexadecimal =
        value.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? value.mid(2).toLongLong(&ok, 16) : 0;
    if (ok)
        return double(hexadecimal);
    return std::nullopt;
}

// "(0/0/0)": a default that would give the zero vector the symbol starts with anyway.
bool isZeroVector(QStringView value)
{
    QStringView inner = value;
    if (inner.startsWith(QLatin1Char('(')) && inner.endsWith(QLatin1Char(')')))
        inner = inner.mid(1, inner.size() - 2);
    const auto parts = inner.split(QLatin1Char('/'));
    if (parts.size() != 3)
        return false;
    for (QStringView part : parts) {
        const auto number = meantNumber(part);
        if (!number || *number != 0)
            return false;
    }
    return true;
}

// int, thing, sector, surface and cog defaults are read as decimal whole numbers, flex defaults as
// decimal numbers; what does not fit is read only up to the first character that does not. A
// vector's default is not read at all.
std::optional<Misreading> misreading(const Declaration& declaration, const QString& written, QStringView value)
{
    if (value.isEmpty())
        return {};
    if (declaration.type == QLatin1String("vector")) {
        if (isZeroVector(value)) {
            return Misreading{Severity::Note,
                QStringLiteral("The engine does not read a vector's default: harmless here, as %1 starts as the "
                               "zero vector all the same.")
                    .arg(written),
                {}};
        }
        return Misreading{Severity::Warning,
            QStringLiteral("The engine does not read a vector's default: %1 starts as the zero "
                           "vector unless the level gives a value.")
                .arg(written),
            {}};
    }
    if (!takesNumberDefault(declaration))
        return {};
    const bool isFlex = declaration.type == QLatin1String("flex") || declaration.type == QLatin1String("float");
    if (isFlex ? isDecimalNumber(value) : isDecimalInteger(value))
        return {};
    // reads is the number the symbol ends up with, kept as text for the message.
    const QString reads = isFlex ? numberPrefix(value) : integerPrefix(value);
    const bool hexadecimal = value.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
    // "int n=2.0" or "int n=0x0" still reads what it shows.
    bool looksNumeric = false;
    const qlonglong hexadecimalValue = hexadecimal ? value.mid(2).toLongLong(&looksNumeric, 16) : 0;
    const double shown = hexadecimal ? double(hexadecimalValue) : QLocale::c().toDouble(value, &looksNumeric);
    if (looksNumeric && shown == reads.toDouble())
        return {};
    Misreading misread;
    QString why;
    if (isFlex) {
        why = QStringLiteral("a flex default is a plain decimal number");
        // "2.5f": the engine reads 2.5, which is what the letter after it meant.
        if (value.size() > 1 && value.back().toLower() == QLatin1Char('f') && isDecimalNumber(value.chopped(1)))
            misread.meant = value.chopped(1).toString();
    } else if (hexadecimal) {
        why = QStringLiteral("%1 defaults are decimal, not hexadecimal").arg(declaration.type);
        // The decimal rewrite is offered only while the value fits in an int.
        if (looksNumeric && hexadecimalValue <= std::numeric_limits<int>::max())
            misread.meant = QString::number(hexadecimalValue);
    } else {
        why = QStringLiteral("%1 %2 default is a whole decimal number")
                  .arg(typeArticle(declaration.type), declaration.type);
    }
    misread.severity = lostValueSeverity(meantNumber(value), reads.toDouble());
    misread.message = misread.severity == Severity::Note
        ? QStringLiteral("\"%1=%2\": %3, but %1 starts as %4 all the same.").arg(written, value, why, reads)
        : QStringLiteral("\"%1=%2\": %3, so %1 starts as %4.").arg(written, value, why, reads);
    return misread;
}

// The finding and any fix cover only the characters after '='.
void checkDefault(QStringView text, const Declaration& declaration, QVector<Finding>& findings)
{
    const ConfigToken& name = declaration.nameWord();
    const QString written = keyOf(text, name).toString();
    const auto misread = misreading(declaration, written, valueOf(text, name));
    if (!misread)
        return;
    Finding finding = makeFinding(
        FindingKind::MisreadDefault, misread->severity, name.valueStart(), name.valueLength(), misread->message);
    if (misread->meant)
        finding.fix = Fix{name.valueStart(), name.valueLength(), *misread->meant,
            QStringLiteral("Write %1=%2").arg(written, *misread->meant)};
    findings.append(finding);
}

// Decimal as isDecimalNumber accepts it, or 0x with at least one hex digit.
bool looksLikeNumber(QStringView word)
{
    static const QRegularExpression hexadecimal(QStringLiteral("^0[xX][0-9a-fA-F]+$"));
    return isDecimalNumber(word) || hexadecimal.match(word).hasMatch();
}

// A word without '=' or '/' ending in one of the listed extensions in any case, such as
// "door.WAV".
bool looksLikeFileName(QStringView word)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[^=/]+\\.(wav|mat|3do|key|ai|ai0|ai2|cog|snd|pup|par|spr)$"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern.match(word).hasMatch();
}

}

// Finds the third word of a named declaration whose name has no '=', when it looks like the
// missing default: a file name for resource types other than cog, a number for every other type
// but message and vector. "flex speed 2.0" returns the token of "2.0". The pointer aims into
// declaration.words and stays valid only as long as that declaration.
const ConfigToken* defaultWithoutEquals(QStringView text, const Declaration& declaration)
{
    if (!declaration.hasName())
        return nullptr;
    const ConfigToken& name = declaration.nameWord();
    if (name.hasValue() || declaration.words.size() < 3 || declaration.typeClass == SymbolTypeClass::Message
        || declaration.type == QLatin1String("vector")) {
        return nullptr;
    }
    const ConfigToken& next = declaration.words.at(2);
    // A third word with its own '=' is read as another key, not a stray default.
    if (next.hasValue())
        return nullptr;
    const QStringView word = keyOf(text, next);
    const bool resource =
        declaration.typeClass == SymbolTypeClass::Resource && declaration.type != QLatin1String("cog");
    return (resource ? looksLikeFileName(word) : looksLikeNumber(word)) ? &next : nullptr;
}

namespace {

// "flex speed 2.0": the line reader takes "2.0" for an extension it does not know and drops it.
void checkDefaultWithoutEquals(QStringView text, const Declaration& declaration, QVector<Finding>& findings)
{
    const ConfigToken* stray = defaultWithoutEquals(text, declaration);
    if (!stray)
        return;
    const ConfigToken& name = declaration.nameWord();
    const ConfigToken& next = *stray;
    const QStringView word = keyOf(text, next);
    const bool resource =
        declaration.typeClass == SymbolTypeClass::Resource && declaration.type != QLatin1String("cog");
    const QString written = keyOf(text, name).toString();
    // A resource's lost file is always a Warning; a number gives a Note when it meant 0, which the
    // symbol reads anyway.
    const Severity severity = resource ? Severity::Warning : lostValueSeverity(meantNumber(word), 0);
    Finding finding = makeFinding(FindingKind::DefaultWithoutEquals, severity, next.start, next.length,
        severity == Severity::Note
            ? QStringLiteral("\"%1 %2\" has no \"=\": the engine ignores \"%2\", which is harmless here as %1 "
                             "reads 0 all the same (write %1=%2).")
                  .arg(written, word)
            : QStringLiteral("\"%1 %2\" has no \"=\": the engine ignores \"%2\", and %1 %3 unless the "
                             "level gives a value (write %1=%2).")
                  .arg(written, word, resource ? QStringLiteral("has no file") : QStringLiteral("reads 0")));
    // The name carries no '=' here, so its full length ends the key; the fix replaces the blanks
    // before the stray word with '=', turning "flex speed 2.0" into "flex speed=2.0".
    const int nameEnd = name.start + name.length;
    finding.fix =
        Fix{nameEnd, next.start - nameEnd, QStringLiteral("="), QStringLiteral("Write %1=%2").arg(written, word)};
    findings.append(finding);
}

// One letter wrong, missing, extra, or two neighbours swapped.
bool oneEditApart(QStringView a, QStringView b)
{
    if (a == b || qAbs(a.size() - b.size()) > 1)
        return false;
    if (a.size() == b.size()) {
        int first = -1;
        int differences = 0;
        for (int i = 0; i < a.size(); ++i) {
            if (a.at(i) != b.at(i)) {
                if (first < 0)
                    first = i;
                ++differences;
            }
        }
        if (differences == 1)
            return true;
        return differences == 2 && first + 1 < a.size() && a.at(first) == b.at(first + 1)
            && a.at(first + 1) == b.at(first);
    }
    const QStringView longer = a.size() > b.size() ? a : b;
    const QStringView shorter = a.size() > b.size() ? b : a;
    int i = 0;
    while (i < shorter.size() && shorter.at(i) == longer.at(i))
        ++i;
    return shorter.mid(i) == longer.mid(i + 1);
}

// "lcoal", "nolnik": an extension the engine does not know, so it silently ignores it.
void checkExtensionSpelling(QStringView text, const Declaration& declaration, QVector<Finding>& findings)
{
    static const QLatin1String extensions[] = {
        QLatin1String("local"), QLatin1String("nolink"), QLatin1String("linkid"), QLatin1String("mask")};
    for (int i = 2; i < declaration.words.size(); ++i) {
        const ConfigToken& word = declaration.words.at(i);
        const QString key = lowerKey(text, word);
        // After a description or a "//" remark come the author's words, not extensions.
        if (key == QLatin1String("desc") || key.startsWith(QLatin1String("//")))
            return;
        if (key.size() < 4 || isSymbolExtension(key))
            continue;
        QVector<QLatin1String> close;
        for (QLatin1String extension : extensions) {
            if (oneEditApart(key, QString(extension)))
                close.append(extension);
        }
        if (close.isEmpty())
            continue;
        const QLatin1String extension = close.front();
        const QString written = keyOf(text, word).toString();
        const QString consequence = extension == QLatin1String("local")
            ? QStringLiteral("so %1 is not local: it becomes a parameter that the level fills in")
                  .arg(keyOf(text, declaration.nameWord()))
            : QStringLiteral("so its link stays as if it were not there");
        Finding finding = makeFinding(FindingKind::MisspeltExtension, Severity::Warning, word.start, word.keyLength(),
            QStringLiteral("\"%1\" is no extension (did you mean \"%2\"?): the engine ignores "
                           "it, %3.")
                .arg(written, extension, consequence));
        // The word is mended only where the extension it becomes means something: a message takes
        // none, and only linked symbols take a link's.
        const bool meaningful = declaration.typeClass != SymbolTypeClass::Message
            && (extension == QLatin1String("local") || declaration.typeClass != SymbolTypeClass::Value);
        if (close.size() == 1 && meaningful)
            finding.fix = Fix{word.start, word.keyLength(), extension, QStringLiteral("Write %1").arg(extension)};
        findings.append(finding);
    }
}

}

// Builds a finding with no fix; callers set one afterwards when they have it.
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

// One finding per layout problem, in the layout's order.
QVector<Finding> checkLayout(QStringView text, const CogLayout& layout)
{
    QVector<Finding> findings;
    for (const LayoutProblem& problem : layout.problems)
        findings.append(layoutFinding(text, problem));
    return findings;
}

// Declarations are checked in the layout's order, and an unnamed one gets only the unnamed check.
// Duplicates are keyed by lowercased name and always compared with the first declaration of that
// name, so a third copy also reports the first one's line. firstDeclaration holds pointers into
// layout.declarations, which outlives the loop.
QVector<Finding> checkDeclarations(
    QStringView text, const CogLayout& layout, const EngineVerbs& verbs, const NamesInCode& namesInCode, Game game)
{
    QVector<Finding> findings;
    const TextPositions positions(text);
    QHash<QString, const Declaration*> firstDeclaration;
    for (const Declaration& declaration : layout.declarations) {
        checkUnnamed(text, declaration, findings);
        if (!declaration.hasName())
            continue;
        checkBlanksAroundEquals(text, declaration, findings);
        checkDefault(text, declaration, findings);
        checkDefaultWithoutEquals(text, declaration, findings);
        checkExtensionSpelling(text, declaration, findings);
        checkLinkExtensions(text, declaration, findings);
        if (declaration.typeClass == SymbolTypeClass::Message)
            checkMessageName(text, declaration, namesInCode, game, findings);
        checkVerbName(text, declaration, verbs, namesInCode, game, findings);

        const ConfigToken& name = declaration.nameWord();
        const QString lower = lowerKey(text, name);
        const auto first = firstDeclaration.constFind(lower);
        if (first == firstDeclaration.constEnd()) {
            firstDeclaration.insert(lower, &declaration);
            continue;
        }
        const Declaration& earlier = *first.value();
        // Two private variables without a default both start at 0 and take nothing from the level, so
        // whichever the code sees, of whatever type, it acts the same.
        const bool samePrivateVariable = earlier.typeClass != SymbolTypeClass::Message
            && declaration.typeClass != SymbolTypeClass::Message && isLocalDeclaration(text, earlier)
            && isLocalDeclaration(text, declaration) && !earlier.nameWord().hasValue() && !name.hasValue();
        // The line number comes from TextPositions, built once for the whole text before the loop.
        const int firstLine = positions.lineOf(earlier.nameWord().start);
        findings.append(makeFinding(FindingKind::DuplicateDeclaration,
            samePrivateVariable ? Severity::Note : Severity::Warning, name.start, name.keyLength(),
            samePrivateVariable
                ? QStringLiteral("\"%1\" is declared twice (first on line %2): harmless, both are local variables "
                                 "without a default.")
                      .arg(keyOf(text, name))
                      .arg(firstLine)
                : QStringLiteral("\"%1\" is declared twice (first on line %2): which of the two the code uses depends "
                                 "on the game build.")
                      .arg(keyOf(text, name))
                      .arg(firstLine)));
    }
    return findings;
}

}
