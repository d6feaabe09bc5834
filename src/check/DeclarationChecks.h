#pragma once

#include "check/CogLayout.h"
#include "check/EngineVerbs.h"
#include "check/Finding.h"
#include "check/Game.h"

#include <QSet>
#include <QStringView>
#include <QVector>

// Findings about the parts the engine reads line by line: the layout of the sections and the
// declarations of the symbols section. Positions are offsets; lines and columns are added later.
namespace coglang {

Finding makeFinding(FindingKind kind, Severity severity, int offset, int length, const QString& message);

// The word the engine drops where a declaration such as "flex speed 2.0" meant a default, or null.
const ConfigToken* defaultWithoutEquals(QStringView text, const Declaration& declaration);

QVector<Finding> checkLayout(QStringView text, const CogLayout& layout);
// What the code does with names, in lower case.
struct NamesInCode {
    QSet<QString> called;      // called like verbs: name(...)
    QSet<QString> jumpTargets; // after "call" or "goto"
};

QVector<Finding> checkDeclarations(
    QStringView text, const CogLayout& layout, const EngineVerbs& verbs, const NamesInCode& namesInCode, Game game);

}
