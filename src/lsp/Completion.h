#pragma once

#include "check/Game.h"
#include "lsp/ClientCapabilities.h"
#include "lsp/TextDocument.h"

#include <QJsonValue>

namespace lsp {

// The completion items for the place of the offset: in the code, verbs, symbols and keywords, or
// only the labels after "call" and "goto", and nothing in a comment or a literal; on a declaration
// line, the types, then message names after "message", then the extensions the type takes.
QJsonValue completion(
    const TextDocument& document, int offset, coglang::GameChoice game, const ClientCapabilities& client);

}
