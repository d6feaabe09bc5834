#pragma once

#include <QJsonObject>

// What the client declared it can take, in its initialize request; what it leaves out it cannot.
namespace lsp {

struct ClientCapabilities {
    bool documentChanges = false;     // in a WorkspaceEdit, rather than changes
    bool hierarchicalSymbols = false; // DocumentSymbol[] rather than SymbolInformation[]
    bool markdownHover = false;       // markdown before plain text in the hover's contentFormat
    bool snippets = false;            // completion items with placeholders

    static ClientCapabilities fromJson(const QJsonObject& capabilities);
};

}
