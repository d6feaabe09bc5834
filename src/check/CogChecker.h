#pragma once

#include "check/Finding.h"
#include "check/Game.h"

#include <QString>
#include <QVector>

namespace coglang {

// Checks a cog as the editor holds it (lines end with '\n', '\r' may remain) against what the
// engine will do with it, for the game chosen or the one the script shows. The findings are sorted
// by position. Any text is accepted.
QVector<Finding> checkCog(const QString& text, GameChoice game = GameChoice::Detect);

// The game checkCog checks the text for: the one chosen, or the one the script shows.
Game checkedGame(const QString& text, GameChoice game);

}
