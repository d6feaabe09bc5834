#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace coglang {

struct DeclaredSymbol {
    QString name; // as written
    QString type; // lower case: thing, flex, message, ...
    int line = 0; // 1-based
    bool isLocal = false;
};

// The declarations of the symbols section, in their order, as the engine reads them.
QVector<DeclaredSymbol> declaredSymbols(const QString& text);
// Their names, each once (the first spelling of names that differ only in case), for completion.
QStringList declaredSymbolNames(const QString& text);

}
