/*
 * Produces the semantic tokens of a range of an open cog. semanticTokens clamps the range, builds
 * one Classifier that reads every declaration up front, walks the range's lines through
 * forEachLexedLine and encodes each classified token in the protocol's relative five-number form.
 * The position of each TokenType and Modifier in semanticTokensLegend gives the client its
 * meaning. Whether the last code token was "call" or "goto" is carried from token to token, across
 * lines as well.
 */
#include "lsp/SemanticTokens.h"

#include "check/CogLayout.h"
#include "check/CogNames.h"
#include "check/EngineVerbs.h"
#include "core/KnownVerbs.h"
#include "lsp/LexedLines.h"

#include <QHash>
#include <QJsonArray>

#include <algorithm>

namespace lsp {

using coglang::LexSection;
using coglang::LexToken;
using coglang::TokenKind;

namespace {

// Each value is an index into the legend's tokenTypes, so this order must match that array.
enum TokenType { Keyword, Type, Variable, Parameter, Property, Event, Function, Number, String, Comment };
// Bit flags combined with "|"; bit n stands for the legend's nth modifier.
enum Modifier { Declaration = 1, DefaultLibrary = 2, ExpansionOnly = 4 };

struct Classified {
    int type = -1; // -1: no token
    int modifiers = 0;
};

// The return after the switch covers a value outside the enum's named cases.
int symbolTokenType(coglang::SymbolTypeClass typeClass)
{
    switch (typeClass) {
    case coglang::SymbolTypeClass::Value: return Variable;
    case coglang::SymbolTypeClass::Message: return Event;
    case coglang::SymbolTypeClass::Linkable:
    case coglang::SymbolTypeClass::Resource: return Parameter;
    }
    return Variable;
}

bool isCallOrGoto(QStringView word)
{
    const auto keyword = coglang::keyword(word);
    return keyword == coglang::Keyword::Call || keyword == coglang::Keyword::Goto;
}

// Says what each of the lexer's tokens is, from the cog's declarations and the game's verbs. The
// declarations are all read before the code, so a range of the code costs little more than its lines.
class Classifier {
public:
    // Iterating backwards makes the earliest declaration the last one inserted, so it overwrites
    // later ones: with two declarations of one name, typeOf_ keeps the first one's type.
    Classifier(const QString& text, coglang::Game game)
        : game_(game)
    {
        const coglang::CogLayout layout = coglang::readCogLayout(text);
        // Backwards, so that the first declaration of a name is the one kept.
        for (auto it = layout.declarations.crbegin(); it != layout.declarations.crend(); ++it) {
            if (!it->hasName())
                continue;
            const int type = symbolTokenType(it->typeClass);
            typeAt_.insert(it->nameWord().start, type);
            // Lower-cased so that names in the code match their declarations in any case.
            typeOf_.insert(coglang::keyOf(text, it->nameWord()).toString().toLower(), type);
        }
    }

    // afterCall: the token follows "call" or "goto", so it names a label.
    Classified classify(const LexedCogLine& line, int index, bool afterCall)
    {
        const LexToken& token = line.lexed.tokens.at(index);
        const QStringView word = line.text.mid(token.start, token.length);
        // The section the line starts in, taken from the lexer's state before it.
        const LexSection section = coglang::sectionOfState(line.stateBefore);
        switch (token.kind) {
        case TokenKind::Comment:
        case TokenKind::Ignored: return {Comment, 0};
        case TokenKind::OutsideText: return section == LexSection::AfterEnd ? Classified{Comment, 0} : Classified{};
        case TokenKind::SectionKeyword:
        case TokenKind::ControlKeyword: return {Keyword, 0};
        case TokenKind::SymbolType: return {Type, 0};
        // An extension directly followed by an operator, with no gap between them, carries a
        // value: an extension ending at 14 with an operator starting at 14 is a Property;
        // otherwise it is a Keyword.
        case TokenKind::SymbolExtension: {
            const bool hasValue = index + 1 < line.lexed.tokens.size()
                && line.lexed.tokens.at(index + 1).kind == TokenKind::Operator
                && line.lexed.tokens.at(index + 1).start == token.start + token.length;
            return {hasValue ? Property : Keyword, 0};
        }
        case TokenKind::Number:
        case TokenKind::Vector: return {Number, 0};
        case TokenKind::String:
        case TokenKind::SymbolValue: return {String, 0};
        case TokenKind::Operator:
        case TokenKind::Invalid: return {};
        case TokenKind::Label:
            // A label is an Event when its name is declared as a message, otherwise a Function,
            // and it always carries Declaration.
            return {typeOf_.value(word.toString().toLower()) == Event ? Event : Function, Declaration};
        case TokenKind::Identifier:
        case TokenKind::MessageName: break;
        }
        // Outside the code section a name is declared where it stands: the type recorded at that
        // exact offset, else Event for a message name and Variable for any other.
        if (section != LexSection::Code) {
            const int type = typeAt_.value(line.start + token.start, -1);
            if (type >= 0)
                return {type, Declaration};
            return {token.kind == TokenKind::MessageName ? Event : Variable, Declaration};
        }
        if (afterCall)
            return {Function, 0};
        return classifyCodeName(word.toString().toLower(), token);
    }

private:
    // Order matters: a known verb opening a call wins over a declaration of the same name, then
    // come the declared type, message names, and verbs not followed by a call.
    Classified classifyCodeName(const QString& name, const LexToken& token)
    {
        if (token.opensCall && KnownVerbs::contains(name, game_))
            return {Function, verbModifiers(name)};
        const int type = typeOf_.value(name, -1);
        if (type >= 0)
            return {type, 0};
        if (token.kind == TokenKind::MessageName)
            return {Event, 0};
        if (KnownVerbs::contains(name, game_))
            return {Function, verbModifiers(name)};
        // An unknown name opening a call is left without a token.
        if (token.opensCall)
            return {};
        return {Variable, 0};
    }

    // DefaultLibrary always; ExpansionOnly only when EngineVerbs lists the verb with the origin
    // tested here.
    static int verbModifiers(const QString& name)
    {
        const coglang::VerbInfo* verb = coglang::EngineVerbs::builtIn().find(name);
        return DefaultLibrary | (verb && verb->origin == coglang::Origin::MysteriesOfTheSith ? ExpansionOnly : 0);
    }

    coglang::Game game_;
    QHash<int, int> typeAt_;     // offset of a declared name → its token type
    QHash<QString, int> typeOf_; // lower-case name → the token type of its first declaration
};

}

QJsonObject semanticTokensLegend()
{
    return QJsonObject{
        {"tokenTypes",
            QJsonArray{"keyword", "type", "variable", "parameter", "property", "event", "function", "number", "string",
                "comment"}},
        {"tokenModifiers", QJsonArray{"declaration", "defaultLibrary", "expansionOnly"}},
    };
}

QJsonObject semanticTokens(const TextDocument& document, coglang::Game game, int from, int to)
{
    const QString& text = document.text();
    // A negative or too large end means the end of the text; from is then clamped into 0..to.
    if (to < 0 || to > text.size())
        to = int(text.size());
    from = std::clamp(from, 0, to);
    Classifier classifier(text, game);
    QJsonArray data;
    int previousLine = 0;
    int previousColumn = 0;
    bool afterCall = false;
    forEachLexedLine(text, document.positionAt(from).line, document.positionAt(to).line, [&](const LexedCogLine& line) {
        // Offset within the line up to which a token has been sent; a token starting before it is
        // skipped, so sent tokens never overlap.
        int coveredTo = 0;
        for (int i = 0; i < line.lexed.tokens.size(); ++i) {
            const LexToken& token = line.lexed.tokens.at(i);
            const int start = line.start + token.start;
            if (token.start < coveredTo || start + token.length <= from || start >= to)
                continue;
            const Classified what = classifier.classify(line, i, afterCall);
            if (token.kind != TokenKind::Comment)
                afterCall =
                    token.kind == TokenKind::ControlKeyword && isCallOrGoto(line.text.mid(token.start, token.length));
            if (what.type < 0)
                continue;
            coveredTo = token.start + token.length;
            // Columns as the document counts them for the client.
            const int column = document.positionAt(start).character;
            const int length = document.positionAt(start + token.length).character - column;
            // Line delta, then the column delta on the same line or the absolute column on a new
            // one: tokens at 2:4 and 2:10 give 0,6 for the second, and a next one at 5:1 gives
            // 3,1.
            data.append(line.number - previousLine);
            data.append(line.number == previousLine ? column - previousColumn : column);
            data.append(length);
            data.append(what.type);
            data.append(what.modifiers);
            previousLine = line.number;
            previousColumn = column;
        }
    });
    return QJsonObject{{"data", data}};
}

}
