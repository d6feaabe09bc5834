#pragma once

#include "check/Game.h"

#include <QString>
#include <QStringList>

// The verbs the editor knows: the rows of its verb table and every verb the game's engine
// registers for Jedi Knight.
namespace KnownVerbs {

// name in lower case.
bool contains(const QString& name);
// The same, with the expansion's own verbs as well when the game is the expansion.
bool contains(const QString& name, coglang::Game game);

// The syntax line to show for a call of a verb: the verb table's line, or for a verb outside the
// table one made of its engine parameter types, such as "flex = getthinglight(thing);".
QString syntaxLine(const QString& name);

// Verb names as a level author writes them (the spelling of the verb table's call lines, lower
// case for verbs outside the table), each once, sorted without regard to case.
const QStringList& displayNames();

}
