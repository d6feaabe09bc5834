#include "lsp/SemanticTokens.h"

#include "check/CogNames.h"
#include "check/CogOutline.h"
#include "check/EngineVerbs.h"
#include "core/KnownVerbs.h"
#include "lsp/LexedLines.h"

#include <QHash>
#include <QJsonArray>
#include <QSet>

namespace lsp {

using coglang::LexSection;
using coglang::LexToken;
using coglang::TokenKind;

namespace {

enum TokenType { Keyword, Type, Variable, Parameter, Property, Event, Function, Number, String, Comment };
enum Modifier { Declaration = 1, DefaultLibrary = 2, ExpansionOnly = 4 };

struct Classified {
    int type = -1; // -1: no token
    int modifiers = 0;
};

int symbolTokenType(const coglang::SymbolDeclaration& declaration)
{
    if (declaration.isMessage)
        return Event;
    const auto typeClass = coglang::symbolTypeClass(declaration.type);
    return !typeClass || *typeClass == coglang::SymbolTypeClass::Value ? Variable : Parameter;
}

// Says what each of the lexer's tokens is, from the cog's declarations and labels and the game's verbs.
class Classifier {
public:
    Classifier(const QString& text, coglang::Game game)
        : game_(game)
    {
        const coglang::CogOutline outline(text);
        declarations_ = outline.declarations();
        // Backwards, so that the first declaration of a name is the one kept.
        for (int i = int(declarations_.size()) - 1; i >= 0; --i) {
            declarationAt_.insert(declarations_.at(i).nameSpan.start, i);
            declarationNamed_.insert(declarations_.at(i).name.toLower(), i);
        }
        for (const coglang::CodeLabel& label : outline.labels())
            labels_.insert(label.name.toLower());
    }

    Classified classify(const LexedCogLine& line, int index)
    {
        const LexToken& token = line.lexed.tokens.at(index);
        const QStringView word = line.text.mid(token.start, token.length);
        const LexSection section = coglang::sectionOfState(line.stateBefore);
        switch (token.kind) {
        case TokenKind::Comment:
        case TokenKind::Ignored: return {Comment, 0};
        case TokenKind::OutsideText: return section == LexSection::AfterEnd ? Classified{Comment, 0} : Classified{};
        case TokenKind::SectionKeyword:
        case TokenKind::ControlKeyword: return {Keyword, 0};
        case TokenKind::SymbolType: return {Type, 0};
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
        case TokenKind::Label: {
            const auto declared = declarationNamed_.constFind(word.toString().toLower());
            const bool handler = declared != declarationNamed_.constEnd() && declarations_.at(*declared).isMessage;
            return {handler ? Event : Function, Declaration};
        }
        case TokenKind::Identifier:
        case TokenKind::MessageName: break;
        }
        if (section != LexSection::Code) {
            const auto declared = declarationAt_.constFind(line.start + token.start);
            if (declared != declarationAt_.constEnd())
                return {symbolTokenType(declarations_.at(*declared)), Declaration};
            return {token.kind == TokenKind::MessageName ? Event : Variable, Declaration};
        }
        return classifyCodeName(word.toString().toLower(), token);
    }

private:
    Classified classifyCodeName(const QString& name, const LexToken& token)
    {
        if (token.opensCall && KnownVerbs::contains(name, game_))
            return {Function, verbModifiers(name)};
        const auto declared = declarationNamed_.constFind(name);
        if (declared != declarationNamed_.constEnd())
            return {symbolTokenType(declarations_.at(*declared)), 0};
        if (token.kind == TokenKind::MessageName)
            return {Event, 0};
        if (KnownVerbs::contains(name, game_))
            return {Function, verbModifiers(name)};
        if (labels_.contains(name))
            return {Function, 0};
        if (token.opensCall)
            return {};
        return {Variable, 0};
    }

    int verbModifiers(const QString& name)
    {
        const coglang::VerbInfo* verb = coglang::EngineVerbs::builtIn().find(name);
        return DefaultLibrary
            | (verb && verb->origin == coglang::Origin::MysteriesOfTheSith ? ExpansionOnly : 0);
    }

    coglang::Game game_;
    QVector<coglang::SymbolDeclaration> declarations_;
    QHash<int, int> declarationAt_;      // name offset → declaration
    QHash<QString, int> declarationNamed_; // lower-case name → its first declaration
    QSet<QString> labels_;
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
    if (to < 0 || to > text.size())
        to = int(text.size());
    from = std::clamp(from, 0, to);
    Classifier classifier(text, game);
    QJsonArray data;
    int previousLine = 0;
    int previousStart = 0;
    forEachLexedLine(text, document.positionAt(from).line, document.positionAt(to).line,
        [&](const LexedCogLine& line) {
            int coveredTo = 0;
            for (int i = 0; i < line.lexed.tokens.size(); ++i) {
                const LexToken& token = line.lexed.tokens.at(i);
                const int start = line.start + token.start;
                if (token.start < coveredTo || start + token.length <= from || start >= to)
                    continue;
                const Classified what = classifier.classify(line, i);
                if (what.type < 0)
                    continue;
                coveredTo = token.start + token.length;
                data.append(line.number - previousLine);
                data.append(line.number == previousLine ? token.start - previousStart : token.start);
                data.append(token.length);
                data.append(what.type);
                data.append(what.modifiers);
                previousLine = line.number;
                previousStart = token.start;
            }
        });
    return QJsonObject{{"data", data}};
}

}
