#pragma once

#include "check/CogOutline.h"
#include "lsp/TextDocument.h"

#include <QJsonObject>
#include <QString>

// The protocol's JSON for places in an open document: positions, ranges and locations.
namespace lsp {

QJsonObject toJson(Position position);
QJsonObject rangeOf(const TextDocument& document, int start, int end);
QJsonObject rangeOf(const TextDocument& document, const coglang::TextSpan& span);
QJsonObject location(const QString& uri, const TextDocument& document, const coglang::TextSpan& span);

}
