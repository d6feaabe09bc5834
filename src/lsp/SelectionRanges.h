#pragma once

#include "lsp/TextDocument.h"

#include <QJsonValue>
#include <QVector>

namespace lsp {

// The ranges "expand selection" steps through from the offset, innermost first, each holding the
// one before: in the code the word, the argument, the argument list, the call (and so on out
// through nested calls), the line, each block around it, the handler and the code section; in the
// symbols section the word, the declaration line and the section; last the whole text. One chain
// of ranges for each offset.
QJsonValue selectionRanges(const TextDocument& document, const QVector<int>& offsets);

}
