#pragma once

#include "lsp/TextDocument.h"

#include <QJsonObject>
#include <QJsonValue>

// Folding ranges: the symbols section, each handler from its label to the next (the blank lines
// before the next left out), and runs of comment lines. Handlers are not indented, so a client's
// folding by indentation finds none.
namespace lsp {

// What the client declared it can fold.
struct FoldingClient {
    bool lineFoldingOnly = false;
    int rangeLimit = -1; // -1: no limit

    // From the client's textDocument.foldingRange capabilities; anything unusable is ignored.
    static FoldingClient fromCapabilities(const QJsonObject& capabilities);
};

// Where the client folds on characters as well, a range keeps its first and last lines whole. Past
// the client's limit, the symbols section and handlers are kept before comments.
QJsonValue foldingRanges(const TextDocument& document, const FoldingClient& client);

}
