/*
 * Turns offsets in an open document into the protocol's JSON through TextDocument::positionAt, so
 * lines and characters are counted the way the document counts them for the client.
 */
#include "lsp/ProtocolJson.h"

namespace lsp {

QJsonObject toJson(Position position)
{
    return QJsonObject{{"line", position.line}, {"character", position.character}};
}

QJsonObject rangeOf(const TextDocument& document, int start, int end)
{
    return QJsonObject{{"start", toJson(document.positionAt(start))}, {"end", toJson(document.positionAt(end))}};
}

QJsonObject rangeOf(const TextDocument& document, const coglang::TextSpan& span)
{
    return rangeOf(document, span.start, span.end());
}

QJsonObject location(const QString& uri, const TextDocument& document, const coglang::TextSpan& span)
{
    return QJsonObject{{"uri", uri}, {"range", rangeOf(document, span)}};
}

}
