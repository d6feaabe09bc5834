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

// What an argument is, as far as its kind can be told without running the script.
enum class ArgumentForm {
    Other,    // an expression whose kind depends on run time
    Name,     // a name, or an element name[i]
    Number,   // an integer or a float literal
    String,   // "..."
    Vector,   // 'x y z'
    VerbCall, // a call of a plain name
};

struct Argument {
    TextSpan span; // the whole argument
    ArgumentForm form = ArgumentForm::Other;
    TextSpan name; // the name, or the called name, for Name and VerbCall
};

struct CallSite {
    TextSpan name;
    QVector<Argument> arguments;
};

// A name read or stored, in the order the engine does it: "a = a + 1" reads before it stores.
struct NameUse {
    TextSpan name;
    bool store = false;
    bool indexed = false; // name[i]: the slot i places after the name's
};

struct Jump {
    TextSpan keyword; // "call" or "goto"
    TextSpan target;
    bool isGoto = false;
};

struct SyntaxError {
    TextSpan where; // the token at which the engine stops
    QString message;
};

struct ParsedCode {
    QVector<CallSite> calls; // calls of a plain name
    QVector<TextSpan> labels;
    QVector<TextSpan> reads;  // names used as values
    QVector<TextSpan> writes; // names stored to with "="
    QVector<Jump> jumps;
    QVector<NameUse> uses;
    // "return" and "stop" that are statements of their own at the outermost level, not inside a
    // block, an "if" or a loop: where a handler's straight run certainly ends.
    QVector<TextSpan> outermostReturns;
    // The outermost statements after which the run certainly does not go on: besides those
    // "return" and "stop", a "goto", and blocks and if-else statements whose every way ends so.
    // Each is given by its first token after its labels.
    QVector<TextSpan> outermostEnds;
    QVector<TextSpan> assignmentsUsedAsValues; // the "=" of each
    std::optional<SyntaxError> syntaxError;
    std::optional<TextSpan> nestingTooDeep; // where the parser gave up
};

// The depth of nested statements and parentheses the parser follows before giving up.
constexpr int maximumNesting = 200;

// codeKeywordStart is the offset of the "code" line's keyword, to point at when the code is empty.
ParsedCode parseCode(QStringView text, const ScannedCode& scanned, int codeKeywordStart);

}
