#pragma once

#include "check/CodeParser.h"
#include "check/CogLayout.h"
#include "check/EngineVerbs.h"
#include "check/Finding.h"
#include "check/Game.h"

#include <QStringView>

#include <optional>

// Which game a script is for, when the author leaves it to the script: from the game its header
// remarks name, else from how many different names of the expansion it uses.
namespace coglang {

struct HeaderGame {
    Game game = Game::JediKnight;
    int offset = 0; // of the word that names it
};

// The one game the remarks before "symbols" and at the top of the code section name; nullopt
// when they name neither or both. The title line of the game's own scripts ("# Jedi Knight Cog
// Script") names the language, not the game.
std::optional<HeaderGame> gameNamedInHeader(QStringView text, const CogLayout& layout);

struct DetectedGame {
    Game game = Game::JediKnight;
    std::optional<Finding> note; // why the script is checked for Jedi Knight although it uses expansion names
};

DetectedGame detectGame(QStringView text, const CogLayout& layout, const ParsedCode& parsed, const EngineVerbs& verbs);

}
