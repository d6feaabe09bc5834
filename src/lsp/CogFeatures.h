#pragma once

#include "check/Game.h"
#include "lsp/TextDocument.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>

// What the server answers about one cog, as the protocol's JSON: each function takes the document
// and the offset of the position asked about. Refusals are thrown as ResponseError.
namespace lsp {

// The whole textDocument/publishDiagnostics notification with the checker's findings.
QByteArray diagnosticsNotification(const QString& uri, const TextDocument& document, coglang::GameChoice game);

QJsonValue completion(const TextDocument& document, int offset, coglang::GameChoice game);
QJsonValue hover(const TextDocument& document, int offset);
QJsonValue signatureHelp(const TextDocument& document, int offset);
QJsonValue definition(const QString& uri, const TextDocument& document, int offset);
QJsonValue references(const QString& uri, const TextDocument& document, int offset, bool withDeclarations);
QJsonValue documentSymbols(const TextDocument& document);
QJsonValue prepareRename(const TextDocument& document, int offset);
QJsonValue rename(const QString& uri, const TextDocument& document, int offset, const QString& newName);

}
