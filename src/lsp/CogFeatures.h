#pragma once

#include "check/Game.h"
#include "lsp/ClientCapabilities.h"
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
// The list of diagnostics of such a notification, as JSON text, cut out without reading it all.
QByteArray diagnosticsListOf(const QByteArray& notification);
// The verbs of the game the cog is checked for have a hover and a signature.
// Also on a message name what sends the message, and on a number passed as a verb's flags the bits set.
QJsonValue hover(const TextDocument& document, int offset, coglang::Game game, const ClientCapabilities& client);
QJsonValue signatureHelp(const TextDocument& document, int offset, coglang::Game game);
QJsonValue definition(const QString& uri, const TextDocument& document, int offset);
QJsonValue references(const QString& uri, const TextDocument& document, int offset, bool withDeclarations);
// A tree of the two sections, or a flat list for a client that takes no tree.
QJsonValue documentSymbols(const QString& uri, const TextDocument& document, const ClientCapabilities& client);
QJsonValue prepareRename(const TextDocument& document, int offset);
// A new name that is no name, a keyword, a verb, a message or another name of the cog is refused.
QJsonValue rename(const QString& uri, const TextDocument& document, int offset, const QString& newName);

}
