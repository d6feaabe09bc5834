/*
 * Marks each occurrence the outline lists for the symbol or label under the cursor. An occurrence
 * outside the code section counts as a write; in the code, the characters after the name decide
 * between write and read.
 */
#include "lsp/DocumentHighlights.h"

#include "check/CogOutline.h"
#include "lsp/ProtocolJson.h"

#include <QJsonArray>

namespace lsp {

namespace {

// The protocol's DocumentHighlightKind numbers.
enum HighlightKind { Read = 2, Write = 3 };

// A label ("name:") or the target of an assignment ("name =", not "name =="); spaces may stand
// between, as the engine's scanner skips them.
bool isWrittenAt(const QString& text, int end)
{
    while (end < text.size() && (text.at(end) == QLatin1Char(' ') || text.at(end) == QLatin1Char('\t')))
        ++end;
    if (end >= text.size())
        return false;
    if (text.at(end) == QLatin1Char(':'))
        return true;
    // "x = 1" is a write; "x == 1" is a read, as is an "x" at the text's end.
    return text.at(end) == QLatin1Char('=') && (end + 1 >= text.size() || text.at(end + 1) != QLatin1Char('='));
}

}

QJsonValue documentHighlights(const TextDocument& document, int offset)
{
    const QString& text = document.text();
    const coglang::CogOutline outline(text);
    const std::optional<coglang::NameAtCursor> name = outline.nameAt(offset);
    if (!name)
        return QJsonValue::Null;
    QJsonArray highlights;
    for (const coglang::TextSpan& span : outline.occurrences(name->lowerName)) {
        const bool write = !outline.isInCode(span.start) || isWrittenAt(text, span.end());
        highlights.append(QJsonObject{{"range", rangeOf(document, span)}, {"kind", write ? Write : Read}});
    }
    return highlights;
}

}
