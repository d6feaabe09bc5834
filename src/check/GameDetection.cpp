#include "check/GameDetection.h"

#include "check/CodeScanner.h"
#include "check/DeclarationChecks.h"
#include "check/TextPositions.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace coglang {

namespace {

// A name of the expansion needs company to make a script the expansion's: one or two of them are
// more likely kept by mistake in a Jedi Knight script (a port, a copied handler).
constexpr int plainlyExpansionNames = 3;

struct Word {
    QString lower;
    int offset = 0;
};

// The words of a remark. A file name ("jk.gob", "mots_door.cog") or a longer word ("jkl",
// "jkPrintUNIString") is one word, so it never reads as the name of a game.
QVector<Word> wordsOf(QStringView text, int offset)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z0-9_]+(?:\\.[A-Za-z0-9_]+)*"));
    QVector<Word> words;
    auto matches = word.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        words.append({match.captured(0).toLower(), offset + int(match.capturedStart(0))});
    }
    return words;
}

bool wordsAt(const QVector<Word>& words, int at, std::initializer_list<QLatin1String> expected)
{
    int i = at;
    for (QLatin1String word : expected) {
        if (i >= words.size() || words.at(i).lower != word)
            return false;
        ++i;
    }
    return true;
}

// "Jedi Knight Cog Script", "Jedi Knight Missions Cog Script": the title line the game's own
// scripts start with, copied into the expansion's and the authors' scripts alike.
bool isScriptTitle(const QVector<Word>& words, int knightAt)
{
    for (int i = knightAt + 1; i <= knightAt + 3; ++i) {
        if (wordsAt(words, i, {QLatin1String("cog"), QLatin1String("script")}))
            return true;
    }
    return false;
}

// The remarks the author heads a script with: those before "symbols", and those at the top of the
// code section before its first statement.
QVector<Word> headerWords(QStringView text, const CogLayout& layout)
{
    QVector<Word> words;
    if (layout.symbolsKeywordStart > 0)
        words += wordsOf(text.left(layout.symbolsKeywordStart), 0);
    int pos = layout.codeStart;
    while (pos >= 0 && pos < text.size()) {
        if (isCodeWhitespace(text.at(pos))) {
            ++pos;
            continue;
        }
        const CodeToken token = scanCodeToken(text, pos, QuoteMode::WholeText);
        if (token.kind != CodeTokenKind::Comment)
            break;
        words += wordsOf(text.mid(token.start, token.length), token.start);
        pos = token.start + token.length;
    }
    return words;
}

// The expansion's own verbs that the code calls and messages that the symbols declare.
struct ExpansionNames {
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

ExpansionNames findExpansionNames(
    QStringView text, const CogLayout& layout, const ParsedCode& parsed, const EngineVerbs& verbs)
{
    ExpansionNames found;
    QSet<QString> declared;
    for (const Declaration& declaration : layout.declarations) {
        if (!declaration.hasName())
            continue;
        const ConfigToken& name = declaration.nameWord();
        const QString lower = keyOf(text, name).toString().toLower();
        declared.insert(lower);
        if (declaration.typeClass == SymbolTypeClass::Message && messageOrigin(lower) == Origin::MysteriesOfTheSith)
            found.add(lower, name.start);
    }
    for (const CallSite& call : parsed.calls) {
        const QString lower = text.mid(call.name.start, call.name.length).toString().toLower();
        const VerbInfo* verb = verbs.find(lower);
        if (verb && verb->origin == Origin::MysteriesOfTheSith && !declared.contains(lower))
            found.add(lower, call.name.start);
    }
    return found;
}

}

std::optional<HeaderGame> gameNamedInHeader(QStringView text, const CogLayout& layout)
{
    const QVector<Word> words = headerWords(text, layout);
    std::optional<HeaderGame> jediKnight;
    std::optional<HeaderGame> expansion;
    for (int i = 0; i < words.size(); ++i) {
        const Word& word = words.at(i);
        if (!jediKnight
            && (word.lower == QLatin1String("jk")
                || (wordsAt(words, i, {QLatin1String("jedi"), QLatin1String("knight")})
                    && !isScriptTitle(words, i + 1))))
            jediKnight = HeaderGame{Game::JediKnight, word.offset};
        if (!expansion
            && (word.lower == QLatin1String("mots")
                || wordsAt(words, i,
                    {QLatin1String("mysteries"), QLatin1String("of"), QLatin1String("the"), QLatin1String("sith")})))
            expansion = HeaderGame{Game::MysteriesOfTheSith, word.offset};
    }
    if (jediKnight.has_value() == expansion.has_value())
        return std::nullopt;
    return jediKnight ? jediKnight : expansion;
}

DetectedGame detectGame(QStringView text, const CogLayout& layout, const ParsedCode& parsed, const EngineVerbs& verbs)
{
    const ExpansionNames found = findExpansionNames(text, layout, parsed, verbs);
    const std::optional<HeaderGame> header = gameNamedInHeader(text, layout);
    DetectedGame detected;
    if (header)
        detected.game = header->game;
    else if (found.names.size() >= plainlyExpansionNames)
        detected.game = Game::MysteriesOfTheSith;
    // One use of one name is a plain slip, reported where it is; more tell of a script that may be
    // meant for the expansion, so say why it is checked for Jedi Knight.
    if (detected.game != Game::JediKnight || found.uses < 2)
        return detected;
    const QString names = found.names.join(QStringLiteral(", "));
    const QString why = header
        ? QStringLiteral("Checked for Jedi Knight, as the remark on line %1 says: there the names of Mysteries of "
                         "the Sith it uses (%2) do nothing")
              .arg(TextPositions(text).lineOf(header->offset))
              .arg(names)
        : QStringLiteral("Checked for Jedi Knight, as the script uses fewer than %1 different names of Mysteries of "
                         "the Sith (%2), which do nothing there")
              .arg(plainlyExpansionNames)
              .arg(names);
    detected.note = makeFinding(FindingKind::GameAssumed, Severity::Note, found.firstOffset, 1,
        why
            + QStringLiteral(". If the script is for Mysteries of the Sith, say so in a remark at its top (\"# for "
                             "MotS\") or choose the game in the options."));
    return detected;
}

}
