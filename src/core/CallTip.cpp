/*
 * Finds the call-tip for a caret position and locates the current argument in the verb's syntax
 * line. callTipAt keeps the call context from coglang::callContextAt only for a verb KnownVerbs
 * knows for the game. argumentSpan counts the commas after the syntax line's first opening
 * parenthesis.
 */
#include "core/CallTip.h"

#include "check/CallContext.h"
#include "core/KnownVerbs.h"

std::optional<CallTip> callTipAt(const QString& text, int position, coglang::Game game)
{
    const coglang::CallContext context = coglang::callContextAt(text, position);
    if (!context.insideCall || !KnownVerbs::contains(context.name, game))
        return std::nullopt;
    return CallTip{context.name, KnownVerbs::syntaxLine(context.name), context.argumentIndex, context.nameStart};
}

std::optional<CallTip::Span> CallTip::argumentSpan() const
{
    const int open = int(syntax.indexOf(QLatin1Char('(')));
    const int close = open < 0 ? -1 : int(syntax.indexOf(QLatin1Char(')'), open));
    if (close < 0 || argument < 0)
        return std::nullopt;
    int start = open + 1;
    // Example: for "f(a, b)" and argument 1, one comma is passed, so the trimmed span is "b". A
    // comma beyond the closing parenthesis gives nothing.
    for (int i = 0; i < argument; ++i) {
        const int comma = int(syntax.indexOf(QLatin1Char(','), start));
        if (comma < 0 || comma > close)
            return std::nullopt;
        start = comma + 1;
    }
    int end = int(syntax.indexOf(QLatin1Char(','), start));
    if (end < 0 || end > close)
        end = close;
    while (start < end && syntax.at(start).isSpace())
        ++start;
    while (end > start && syntax.at(end - 1).isSpace())
        --end;
    if (end == start)
        return std::nullopt;
    return Span{start, end - start};
}
