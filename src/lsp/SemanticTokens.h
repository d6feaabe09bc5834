#pragma once

#include "check/Game.h"
#include "lsp/TextDocument.h"

#include <QJsonObject>

// Semantic tokens: what each word of a cog is, for clients that colour by the server's reading
// rather than by a grammar of their own. Only the protocol's predefined token types are used:
//   keyword   section words (symbols, end, code, flags=), control words, extensions without a value
//             (local, nolink)
//   type      the type word of a declaration
//   variable  symbols of a value type (flex, float, int, vector), global0 to global15, names the
//             code uses without declaring them
//   parameter symbols of a linkable or resource type (thing, sector, surface, sound, template...):
//             the objects of the level a cog is handed
//   property  extensions with a value (desc=, linkid=, mask=)
//   event     message names: their declarations, their handlers' labels, their other uses
//   function  verbs (with defaultLibrary) and labels (no predefined type names a label; a label is
//             the entry point "call" jumps to)
//   number    numbers and vectors; string: strings and non-numeric values in declarations
//   comment   comments, and words the engine reads past
// Operators and punctuation get no token: they would double the answer's size, and are told apart
// by their look.
// Modifiers: declaration (where a symbol is declared or a label stands), defaultLibrary (verbs) and
// expansionOnly (verbs only the expansion has; clients ignore modifiers they do not know).
// A name followed by "(" that is a verb is coloured as the verb even where a symbol of that name
// hides it, as the author means it; the checker reports the hidden verb.
namespace lsp {

QJsonObject semanticTokensLegend();
// The tokens of the text from offset `from` to `to` (the whole text by default), encoded as the
// protocol's relative quintuples, in UTF-16 units.
QJsonObject semanticTokens(const TextDocument& document, coglang::Game game, int from = 0, int to = -1);

}
