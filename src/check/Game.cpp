/*
 * Maps the author's word for the game to a GameChoice and back. It also tells whether a verb or
 * message exists in the game being checked, by looking its origin up in the verb table or the
 * message origins.
 */
#include "check/Game.h"

#include "check/CogNames.h"

namespace coglang {

std::optional<GameChoice> gameChoiceFromWord(QStringView word)
{
    if (word.compare(QLatin1String("jk"), Qt::CaseInsensitive) == 0)
        return GameChoice::JediKnight;
    if (word.compare(QLatin1String("mots"), Qt::CaseInsensitive) == 0)
        return GameChoice::MysteriesOfTheSith;
    if (word.compare(QLatin1String("detect"), Qt::CaseInsensitive) == 0)
        return GameChoice::Detect;
    return std::nullopt;
}

QString gameWord(GameChoice choice)
{
    switch (choice) {
    case GameChoice::JediKnight: return QStringLiteral("jk");
    case GameChoice::MysteriesOfTheSith: return QStringLiteral("mots");
    // Detect leaves the switch and takes the shared return below, so any value the cases do not
    // catch also gives "detect".
    case GameChoice::Detect: break;
    }
    return QStringLiteral("detect");
}

Origin gameOrigin(Game game)
{
    // Every game other than the expansion maps to the Jedi Knight origin.
    return game == Game::MysteriesOfTheSith ? Origin::MysteriesOfTheSith : Origin::JediKnight;
}

bool existsIn(Origin origin, Game game)
{
    // Jedi Knight names exist in both games, expansion names only in the expansion, and any other
    // origin in neither.
    return origin == Origin::JediKnight || (origin == Origin::MysteriesOfTheSith && game == Game::MysteriesOfTheSith);
}

bool isGameVerb(const EngineVerbs& verbs, const QString& lowerName, Game game)
{
    // A name the verb table does not hold is no verb of any game.
    const VerbInfo* verb = verbs.find(lowerName);
    return verb && existsIn(verb->origin, game);
}

bool isGameMessage(QStringView lowerName, Game game)
{
    const auto origin = messageOrigin(lowerName);
    return origin && existsIn(*origin, game);
}

}
