#pragma once

#include "check/Game.h"
#include "lsp/TextDocument.h"

#include <QJsonValue>
#include <QString>
#include <QStringList>

// Inlay hints: the parameter's name before each argument of a verb call, so that a call such as
// PlaySoundThing(snd, door, 1.0, -1, -1, 0) reads without the verb table at hand.
namespace lsp {

// The names a verb's parameters are shown by: those of its syntax line, without the type the line
// spells into some of them ("flex_delay" is "delay", "bin_int" is "bin"; "pos_vec" keeps its "_vec",
// since the rest alone often says little, as in "in_vec"), else the engine's parameter type.
QStringList parameterHintNames(const QString& lowerVerb);

// The hints for the arguments that start between the offsets `from` and `to`. None for a verb of a
// single parameter, nor for an argument that is a name equal to its parameter's.
QJsonValue inlayHints(const TextDocument& document, coglang::Game game, int from, int to);

}
