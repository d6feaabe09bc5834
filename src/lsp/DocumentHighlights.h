#pragma once

#include "lsp/TextDocument.h"

#include <QJsonValue>

namespace lsp {

// Every place in the cog of the symbol or label at the offset: its declaration, a label and the
// left side of an assignment as writes, the other uses (a "call" of the label among them) as reads.
// Nothing for keywords, numbers, strings and comments.
QJsonValue documentHighlights(const TextDocument& document, int offset);

}
