#pragma once

#include "check/EngineVerbs.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// The fixed names of the cog language: message names, symbol types and extensions, keywords.
// Names are looked up in lower case, as the engine lowercases them; keywords in any case.
namespace coglang {

// The game whose message table holds the name; Jedi Knight first when several have it.
std::optional<Origin> messageOrigin(QStringView name);
bool isJediKnightMessage(QStringView name);
// The message names of one game's table (or engine build), in the table's order.
QStringList messageNames(Origin origin);
// global0 to global15: flex variables shared by all cogs.
bool isGlobalVariable(QStringView name);

enum class SymbolTypeClass {
    Value, // flex, float, int, vector
    Message,
    Linkable, // thing, sector, surface: the only types whose objects send events
    Resource, // cog, template, sound, material, model, keyframe, ai
};
std::optional<SymbolTypeClass> symbolTypeClass(QStringView type);

bool isSymbolExtension(QStringView word); // local, linkid, nolink, mask, desc
bool isLinkExtension(QStringView word);   // linkid, nolink, mask

enum class Keyword { If, Else, While, Do, For, Call, Goto, Return, Stop, End, Break, Continue };
std::optional<Keyword> keyword(QStringView name);

}
