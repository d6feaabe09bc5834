#pragma once

#include "check/CogNames.h"
#include "check/ConfigLine.h"

#include <QString>
#include <QStringView>
#include <QVector>

// The part of a cog the engine reads line by line: the optional flags line, the symbols section with
// its declarations, and the "code" line after which the code section starts.
namespace coglang {

// A declaration line whose type the engine knows. Its words hold offsets in the whole text.
struct Declaration {
    QString type; // lower case
    SymbolTypeClass typeClass = SymbolTypeClass::Value;
    QVector<ConfigToken> words; // type, name[=default], extensions...

    bool hasName() const { return words.size() > 1 && words.at(1).keyLength() > 0; }
    const ConfigToken& typeWord() const { return words.front(); }
    const ConfigToken& nameWord() const { return words.at(1); }
};

enum class LayoutProblemKind {
    TextBeforeSymbols,   // a line the engine does not accept before "symbols"
    TextBetweenSections, // a line between the symbols' "end" and "code"
    NoSymbols,           // the text never reaches a "symbols" line
    MissingSymbolsEnd,   // the symbols section has no "end"
    CodeInsideSymbols,   // "code" comes before the symbols' "end"
    NoCode,              // nothing follows the symbols' "end"
    FlagsWithoutValue,   // "flags = 0x240": the value is not read
};

struct LayoutProblem {
    LayoutProblemKind kind;
    int start = 0;
    int length = 0;
};

struct CogLayout {
    QVector<Declaration> declarations;
    QVector<LayoutProblem> problems;
    int symbolsKeywordStart = -1;
    int symbolsEndStart = -1; // the symbols' "end"
    int codeKeywordStart = -1;
    // Where the code section starts (the line after "code"); -1 without a code line.
    int codeStart = -1;
};

CogLayout readCogLayout(QStringView text);

QStringView keyOf(QStringView text, const ConfigToken& word);
QStringView valueOf(QStringView text, const ConfigToken& word);
// The declaration carries the "local" extension.
bool isLocalDeclaration(QStringView text, const Declaration& declaration);

}
