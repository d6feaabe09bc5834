/*
 * Puts each parameter's name before the matching argument of every known verb call in a cog's code
 * section. inlayHints scans the tokens from the layout's code start and looks for a name followed
 * directly by "(". It gets the names once per verb through parameterHintNames, caching them in a
 * hash for the request. It then splits the call with argumentsOf and emits a hint at the first
 * token of each argument inside the asked offsets. Names come from the parenthesised words of the
 * verb's syntax line, with withoutTypeWord applied, or else from the engine's parameter types.
 */
#include "lsp/InlayHints.h"

#include "check/CodeScanner.h"
#include "check/CogLayout.h"
#include "check/EngineVerbs.h"
#include "core/KnownVerbs.h"
#include "lsp/ProtocolJson.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

namespace lsp {

using coglang::CodeToken;
using coglang::CodeTokenKind;
using coglang::Op;

namespace {

// The protocol's InlayHintKind value for a parameter hint.
constexpr int ParameterHint = 2;

bool isOperator(const CodeToken& token, Op op)
{
    return token.kind == CodeTokenKind::Operator && token.op == op;
}

// Strips a leading "flex_" and then at most one trailing "_int" or "_flex", ignoring case, so
// "flex_delay" becomes "delay" and "bin_int" becomes "bin"; any other suffix such as "_vec" stays.
QString withoutTypeWord(QString name)
{
    if (name.startsWith(QLatin1String("flex_"), Qt::CaseInsensitive))
        name.remove(0, 5);
    if (name.endsWith(QLatin1String("_int"), Qt::CaseInsensitive))
        name.chop(4);
    else if (name.endsWith(QLatin1String("_flex"), Qt::CaseInsensitive))
        name.chop(5);
    return name;
}

// The words between the parentheses of a syntax line, trimmed; none for "()" or a line without any.
QStringList syntaxParameters(const QString& syntax)
{
    // With no "(" close stays -1, and with no ")" after it close is -1, so both give no
    // parameters; for "Foo(a, b)" open is 3, close 8, and mid(4, 4) is "a, b", giving ["a", "b"].
    const int open = int(syntax.indexOf(QLatin1Char('(')));
    const int close = open < 0 ? -1 : int(syntax.indexOf(QLatin1Char(')'), open));
    if (close < 0 || syntax.mid(open + 1, close - open - 1).trimmed().isEmpty())
        return {};
    QStringList parameters = syntax.mid(open + 1, close - open - 1).split(QLatin1Char(','));
    for (QString& parameter : parameters)
        parameter = parameter.trimmed();
    return parameters;
}

// An inclusive range of token indexes; last below first marks an empty argument, as the one
// argumentsOf returns for "f()" or between the commas of "f(a,,b)".
struct Argument {
    int first = 0; // token index
    int last = 0;
};

// The arguments of the call whose "(" is tokens[open], up to its ")" (or where the statement
// plainly ends, for a call left open).
QVector<Argument> argumentsOf(const QVector<CodeToken>& tokens, int open)
{
    QVector<Argument> arguments;
    // Nesting of parentheses and brackets inside the call; only at depth 0 do a comma or ")" end
    // an argument. For f(a, g(b, c)) with "(" at index 1 the result is {2,2} and {4,9}, since the
    // comma inside g( is at depth 1.
    int depth = 0;
    int first = open + 1;
    int end = int(tokens.size());
    for (int i = open + 1; i < end; ++i) {
        const CodeToken& token = tokens.at(i);
        const bool closes = depth == 0 && isOperator(token, Op::CloseParen);
        // A ";", "{" or "}" at depth 0 means the call was never closed, so the statement's end
        // bounds the last argument.
        if (depth == 0
            && (isOperator(token, Op::Semicolon) || isOperator(token, Op::OpenBrace)
                || isOperator(token, Op::CloseBrace))) {
            end = i;
            break;
        }
        if (closes || (depth == 0 && isOperator(token, Op::Comma))) {
            arguments.append(Argument{first, i - 1});
            if (closes)
                return arguments;
            first = i + 1;
        } else if (isOperator(token, Op::OpenParen) || isOperator(token, Op::OpenBracket)) {
            ++depth;
        } else if (isOperator(token, Op::CloseParen) || isOperator(token, Op::CloseBracket)) {
            --depth;
        }
    }
    // For a call left open, what follows the last comma up to the statement's end is the last
    // argument; nothing is added when that stretch is empty.
    if (first < end)
        arguments.append(Argument{first, end - 1});
    return arguments;
}

}

// Position i uses the written word when it is a plain identifier and the engine type otherwise.
// When neither list reaches i the name is empty, so inlayHints shows no hint there. The result is
// as long as the longer of the two lists.
QStringList parameterHintNames(const QString& lowerVerb)
{
    static const QRegularExpression namePattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    const QStringList written = syntaxParameters(KnownVerbs::syntaxLine(lowerVerb));
    const coglang::VerbInfo* verb = coglang::EngineVerbs::builtIn().find(lowerVerb);
    const QStringList types = verb ? verb->parameterTypes : QStringList();
    QStringList names;
    for (int i = 0; i < std::max(written.size(), types.size()); ++i) {
        if (i < written.size() && namePattern.match(written.at(i)).hasMatch())
            names.append(withoutTypeWord(written.at(i)));
        else
            names.append(i < types.size() ? types.at(i) : QString());
    }
    return names;
}

QJsonValue inlayHints(const TextDocument& document, coglang::Game game, int from, int to)
{
    const QString& text = document.text();
    QJsonArray hints;
    // A cog without a code section has no calls to hint.
    const coglang::CogLayout layout = coglang::readCogLayout(text);
    if (layout.codeStart < 0)
        return hints;
    const QVector<CodeToken> tokens = coglang::scanCode(text, layout.codeStart).tokens;
    QHash<QString, QStringList> namesOfVerb;
    for (int i = 0; i + 1 < tokens.size(); ++i) {
        const CodeToken& call = tokens.at(i);
        // Tokens come in text order, so once a call starts past `to` none of the rest can have an
        // argument in range.
        if (call.start > to)
            break;
        if (call.kind != CodeTokenKind::Name || !isOperator(tokens.at(i + 1), Op::OpenParen))
            continue;
        const QString verb = text.mid(call.start, call.length).toLower();
        if (!KnownVerbs::contains(verb, game))
            continue;
        auto names = namesOfVerb.find(verb);
        if (names == namesOfVerb.end())
            names = namesOfVerb.insert(verb, parameterHintNames(verb));
        // A verb with fewer than two parameter names gets no hints at all.
        if (names->size() < 2)
            continue;
        const QVector<Argument> arguments = argumentsOf(tokens, i + 1);
        // Arguments beyond the known parameters get no hint.
        for (int a = 0; a < arguments.size() && a < names->size(); ++a) {
            const Argument& argument = arguments.at(a);
            const QString& name = names->at(a);
            if (argument.last < argument.first || name.isEmpty())
                continue;
            const CodeToken& start = tokens.at(argument.first);
            // Only the argument's own start is tested against the range, so a call that begins
            // before `from` still gets hints for its later arguments.
            if (start.start < from || start.start > to)
                continue;
            // An argument that is a lone name equal to its parameter's name, in any case, already
            // says what the hint would say.
            if (argument.first == argument.last && start.kind == CodeTokenKind::Name
                && QStringView(text).mid(start.start, start.length).compare(name, Qt::CaseInsensitive) == 0)
                continue;
            hints.append(QJsonObject{{"position", toJson(document.positionAt(start.start))},
                {"label", name + QLatin1Char(':')}, {"kind", ParameterHint}, {"paddingRight", true}});
        }
    }
    return hints;
}

}
