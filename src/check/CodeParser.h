#pragma once

#include "check/CodeScanner.h"

#include <QString>
#include <QStringView>
#include <QVector>

#include <optional>

// Reads the code section's tokens by the engine's grammar and gathers what the checks need.
// The engine stops at the first syntax error and so does the parser: what it gathered is then
// limited to the code before the error.
namespace coglang {

struct TextSpan {
    int start = 0;
    int length = 0;
};

struct CallSite {
    TextSpan name;
    int argumentCount = 0;
};

struct Jump {
    TextSpan keyword;  // "call" or "goto"
    TextSpan target;
    bool isGoto = false;
};

struct SyntaxError {
    TextSpan where;  // the token at which the engine stops
    QString message;
};

struct ParsedCode {
    QVector<CallSite> calls;        // calls of a plain name
    QVector<TextSpan> labels;
    QVector<TextSpan> reads;        // names used as values
    QVector<TextSpan> writes;       // names stored to with "="
    QVector<Jump> jumps;
    QVector<TextSpan> assignmentsUsedAsValues;  // the "=" of each
    std::optional<SyntaxError> syntaxError;
    std::optional<TextSpan> nestingTooDeep;     // where the parser gave up
};

// The depth of nested statements and parentheses the parser follows before giving up.
constexpr int maximumNesting = 200;

// codeKeywordStart is the offset of the "code" line's keyword, to point at when the code is empty.
ParsedCode parseCode(QStringView text, const ScannedCode& scanned, int codeKeywordStart);

}
