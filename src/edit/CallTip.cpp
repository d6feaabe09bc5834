/*
 * Makes the call-tip from the call context at the caret, but only for a verb the known-verb table
 * holds. It renders the verb's syntax line as HTML with the current argument in bold.
 */
#include "edit/CallTip.h"

#include "check/CallContext.h"
#include "edit/KnownVerbs.h"

std::optional<CallTip> callTipAt(const QString& text, int position)
{
    const coglang::CallContext context = coglang::callContextAt(text, position);
    if (!context.insideCall || !KnownVerbs::contains(context.name))
        return std::nullopt;
    return CallTip{context.name, KnownVerbs::syntaxLine(context.name), context.argumentIndex};
}

QString CallTip::html() const
{
    // Only the text between the first '(' and the next ')' is split into arguments; a line lacking
    // either is returned escaped and unmarked.
    const int open = int(syntax.indexOf(QLatin1Char('(')));
    const int close = open < 0 ? -1 : int(syntax.indexOf(QLatin1Char(')'), open));
    if (open < 0 || close < 0)
        return syntax.toHtmlEscaped();
    const QStringList arguments = syntax.mid(open + 1, close - open - 1).split(QLatin1Char(','));
    QString result = syntax.left(open + 1).toHtmlEscaped();
    for (int i = 0; i < arguments.size(); ++i) {
        if (i > 0)
            result += QLatin1Char(',');
        const QString escaped = arguments.at(i).toHtmlEscaped();
        // For example, "f(a,b)" with argument 1 gives "f(a,<b>b</b>)". An argument index past the
        // last one leaves nothing bold.
        result += i == argument ? QStringLiteral("<b>") + escaped + QStringLiteral("</b>") : escaped;
    }
    return result + syntax.mid(close).toHtmlEscaped();
}
