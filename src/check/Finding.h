#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace coglang {

Q_NAMESPACE

enum class Severity {
    Error,   // the engine rejects the script or stops reading it
    Warning, // the script runs, but not as written
    Note,    // true, but harmless as written
};
Q_ENUM_NS(Severity)

enum class FindingKind {
    TextBeforeSymbols,
    TextBetweenSections,
    NoSymbols,
    MissingSymbolsEnd,
    NoCode,
    FlagsWithoutValue,
    SyntaxError,
    NestingTooDeep,
    MissingCodeEnd,
    CodeAfterEnd,
    NonAsciiInCode,
    UnknownVerb, // the name is no verb at all, or a symbol or label of the script
    ForeignVerb, // a verb of another game or engine build
    ArgumentCount,
    UndeclaredMessageLabel,
    UnknownMessage,
    DuplicateDeclaration,
    DeclarationHidesVerb,
    UnnamedDeclaration,
    BlanksAroundEquals,
    LinkOnValueSymbol,
    AssignmentUsedAsValue,
    AssignmentToEngineName,
    JumpToNonLabel,
    UnassignedName,
    MisreadDefault,       // a default the engine reads differently from how it looks
    DefaultWithoutEquals, // "flex speed 2.0": the value is a stray word
    MisspeltExtension,    // "lcoal": an unknown word the engine ignores
    LocalReadBeforeSet,   // a local without a default read before code assigns it
    ArgumentType,         // a value of a kind the verb cannot take
    GameAssumed,          // the game the script was checked for, when the evidence is weak
    // "GetSenderID" read as a value: the verb is not called
    VerbWithoutParentheses,
    HandlerFallThrough, // a handler runs on into the next one
    TooManyMessages,    // message lines past the engine's limit
    TooManyParameters,  // parameters past the engine's limit
    TooManySymbols,     // symbol slots past the engine's limit
    LinkOnMessage,      // "mask=0x4" on a message line: does nothing
};
Q_ENUM_NS(FindingKind)

// "error", "warning" or "note": the words of compiler-style output.
QString severityWord(Severity severity);
// The kind's name for output: "unknown-verb" for UnknownVerb.
QString ruleName(FindingKind kind);

// A change of the checked text that mends a finding: the `length` characters at `offset` become
// `replacement`. Only a finding whose mending is certain carries one.
struct Fix {
    int offset = 0;
    int length = 0;
    QString replacement;
    QString title; // what the fix does, for a button's tip or a code action: "Write speed=2.0"
};

struct Finding {
    int line = 0;   // 1-based
    int column = 0; // 1-based, in characters
    int offset = 0; // in the checked text
    int length = 0;
    Severity severity = Severity::Warning;
    FindingKind kind = FindingKind::SyntaxError;
    QString message; // for a level author: what is wrong and what the engine does about it
    std::optional<Fix> fix;
};

}
