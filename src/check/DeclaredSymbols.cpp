/*
 * Lists the names the symbols section declares, with their types, 1-based lines and local marks,
 * by walking the declarations that readCogLayout finds; declaredSymbolNames builds on
 * declaredSymbols to give each name once.
 */
#include "check/DeclaredSymbols.h"

#include "check/CogLayout.h"
#include "check/TextPositions.h"

#include <QSet>

namespace coglang {

QVector<DeclaredSymbol> declaredSymbols(const QString& text)
{
    const CogLayout layout = readCogLayout(text);
    const TextPositions positions(text);
    QVector<DeclaredSymbol> symbols;
    for (const Declaration& declaration : layout.declarations) {
        if (!declaration.hasName())
            continue;
        DeclaredSymbol symbol;
        symbol.name = keyOf(text, declaration.nameWord()).toString();
        symbol.type = declaration.type;
        symbol.line = positions.lineOf(declaration.nameWord().start);
        // Only words after the first two are scanned, and a "local" in any case anywhere among
        // them marks the symbol local.
        for (int i = 2; i < declaration.words.size(); ++i) {
            if (keyOf(text, declaration.words.at(i)).compare(QLatin1String("local"), Qt::CaseInsensitive) == 0)
                symbol.isLocal = true;
        }
        symbols.append(symbol);
    }
    return symbols;
}

QStringList declaredSymbolNames(const QString& text)
{
    QStringList names;
    QSet<QString> seen;
    for (const DeclaredSymbol& symbol : declaredSymbols(text)) {
        // Names are compared in lower case, so "Speed" after "speed" is dropped and the first
        // spelling stays.
        const QString lower = symbol.name.toLower();
        if (seen.contains(lower))
            continue;
        seen.insert(lower);
        names.append(symbol.name);
    }
    return names;
}

}
