#pragma once

#include "check/EngineVerbs.h"

#include <QString>
#include <QStringView>

#include <optional>

// The game a script is checked for. The expansion registers every verb and message of Jedi Knight
// and adds its own.
namespace coglang {

enum class Game { JediKnight, MysteriesOfTheSith };

// What the author asked for: one game, or the one the script itself shows.
enum class GameChoice { Detect, JediKnight, MysteriesOfTheSith };

// "jk", "mots", "detect" (any case); nullopt for any other word.
std::optional<GameChoice> gameChoiceFromWord(QStringView word);
QString gameWord(GameChoice choice);

Origin gameOrigin(Game game);
// The verb or message of this origin exists in the game.
bool existsIn(Origin origin, Game game);
bool isGameVerb(const EngineVerbs& verbs, const QString& lowerName, Game game);
bool isGameMessage(QStringView lowerName, Game game);

}
