#include "lsp/ClientCapabilities.h"

#include <QJsonArray>

namespace lsp {

namespace {

// The value at a path of nested objects; anything of another shape along the way reads as absent.
QJsonValue valueAt(const QJsonObject& root, std::initializer_list<const char*> path)
{
    QJsonValue value = root;
    for (const char* key : path)
        value = value.toObject().value(QLatin1String(key));
    return value;
}

// A client lists the formats it takes in order of preference.
bool prefersMarkdown(const QJsonValue& formats)
{
    const QJsonArray list = formats.toArray();
    return !list.isEmpty() && list.first().toString() == QLatin1String("markdown");
}

}

ClientCapabilities ClientCapabilities::fromJson(const QJsonObject& capabilities)
{
    ClientCapabilities client;
    client.documentChanges = valueAt(capabilities, {"workspace", "workspaceEdit", "documentChanges"}).toBool();
    client.hierarchicalSymbols =
        valueAt(capabilities, {"textDocument", "documentSymbol", "hierarchicalDocumentSymbolSupport"}).toBool();
    client.markdownHover = prefersMarkdown(valueAt(capabilities, {"textDocument", "hover", "contentFormat"}));
    client.snippets =
        valueAt(capabilities, {"textDocument", "completion", "completionItem", "snippetSupport"}).toBool();
    return client;
}

}
