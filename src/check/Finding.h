#pragma once

#include <QObject>
#include <QString>

namespace coglang {

Q_NAMESPACE

enum class Severity {
    Fatal,    // the engine rejects the script: its cogs are not created
    Warning,  // the script loads but does not do what it says
    Notice,   // harmless, but worth knowing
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
    UnknownVerb,            // the name is no verb at all, or a symbol or label of the script
    ForeignVerb,            // a verb of another game or engine build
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
};
Q_ENUM_NS(FindingKind)

struct Finding {
    int line = 0;    // 1-based
    int column = 0;  // 1-based, in characters
    int offset = 0;  // in the checked text
    int length = 0;
    Severity severity = Severity::Warning;
    FindingKind kind = FindingKind::SyntaxError;
    QString message;  // for a level author: what is wrong and what the engine does about it
};

}
