#pragma once

#include "check/Game.h"
#include "lsp/TextDocument.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// What the server answers about one cog, as the protocol's JSON: each function takes the document
// and the offset of the position asked about. Refusals are thrown as ResponseError.
namespace lsp {

// The whole textDocument/publishDiagnostics notification with the checker's findings. A finding's
// fix goes with its diagnostic, in its data, with the generation of the text it was found in.
QByteArray diagnosticsNotification(
    const QString& uri, const TextDocument& document, coglang::GameChoice game, quint64 generation);
// The quick fixes of the diagnostics in a code action request's context that carry a fix for this
// generation of the text; a WorkspaceEdit with documentChanges or changes, as the client takes them.
QJsonValue codeActions(const QString& uri, const TextDocument& document, quint64 generation, const QJsonObject& context,
    bool documentChanges);

QJsonValue completion(const TextDocument& document, int offset, coglang::GameChoice game);
// The verbs of the game the cog is checked for have a hover and a signature.
QJsonValue hover(const TextDocument& document, int offset, coglang::Game game);
QJsonValue signatureHelp(const TextDocument& document, int offset, coglang::Game game);
QJsonValue definition(const QString& uri, const TextDocument& document, int offset);
QJsonValue references(const QString& uri, const TextDocument& document, int offset, bool withDeclarations);
QJsonValue documentSymbols(const TextDocument& document);
QJsonValue prepareRename(const TextDocument& document, int offset);
QJsonValue rename(const QString& uri, const TextDocument& document, int offset, const QString& newName);

}
