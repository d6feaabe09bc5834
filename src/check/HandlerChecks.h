#pragma once

#include "check/CodeParser.h"
#include "check/CodeScanner.h"
#include "check/CogLayout.h"
#include "check/Finding.h"
#include "check/Game.h"

#include <QStringView>
#include <QVector>

// Findings about how the message handlers of the code section follow one another.
// Positions are offsets; lines and columns are added later.
namespace coglang {

// A handler whose code runs on into the next handler's label, with no "return", "stop" or "goto" of
// the outermost level in between: the first event runs the second handler's code too.
QVector<Finding> checkHandlerFallThrough(
    QStringView text, const CogLayout& layout, const ScannedCode& scanned, const ParsedCode& parsed, Game game);

}
