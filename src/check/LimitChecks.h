#pragma once

#include "check/CodeParser.h"
#include "check/CodeScanner.h"
#include "check/CogLayout.h"
#include "check/EngineVerbs.h"
#include "check/Finding.h"
#include "check/Game.h"

#include <QStringView>
#include <QVector>

// Findings about the engine's fixed limits for one script: its message lines, its parameters and
// its symbol slots. Positions are offsets; lines and columns are added later.
namespace coglang {

constexpr int maximumMessageLines = 32;
constexpr int maximumParameters = 128;
// Slot numbers from 256 up address the engine-wide table.
constexpr int maximumSymbolSlots = 255;

QVector<Finding> checkLimits(QStringView text, const CogLayout& layout, const ScannedCode& scanned,
    const ParsedCode& parsed, const EngineVerbs& verbs, Game game);

}
