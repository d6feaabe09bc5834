#pragma once

#include "check/CodeParser.h"
#include "check/CodeScanner.h"
#include "check/CogLayout.h"
#include "check/EngineVerbs.h"
#include "check/Finding.h"
#include "check/Game.h"

#include <QStringView>
#include <QVector>

// Findings about the code section, from its tokens and what the parser gathered.
// Positions are offsets; lines and columns are added later.
namespace coglang {

QVector<Finding> checkCode(QStringView text, const CogLayout& layout, const ScannedCode& scanned,
    const ParsedCode& parsed, const EngineVerbs& verbs, Game game);

}
