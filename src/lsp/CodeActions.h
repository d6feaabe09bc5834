#pragma once

#include "check/Finding.h"
#include "check/Game.h"
#include "check/TextPositions.h"
#include "lsp/ClientCapabilities.h"
#include "lsp/TextDocument.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace lsp {

// The checker's fixes as the protocol's TextEdits of the document: the checker's offsets led back
// to the document's, and a line a fix makes ending as the document's lines usually do.
class FixEdits {
public:
    FixEdits(const TextDocument& document, const coglang::CheckedText& checked);
    QJsonObject edit(const coglang::Fix& fix);

private:
    const TextDocument& document_;
    const coglang::CheckedText& checked_;
    std::optional<QString> lineBreak_; // found only for a fix that makes a line
};

// The code actions for a code action request's context: the quick fix of each diagnostic that
// carries a fix for this generation of the text, next to it one that makes every fix of its kind
// in the file, and on request ("source.fixAll") one that makes every fix in the file. The fixes
// of a kind or of the file are those of a fresh check of the text; of those that overlap, only the
// ones that can be made in one go are, and checking again finds the others.
QJsonValue codeActions(const QString& uri, const TextDocument& document, quint64 generation, const QJsonObject& context,
    coglang::GameChoice game, const ClientCapabilities& client);

}
