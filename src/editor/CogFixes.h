#pragma once

#include "check/Finding.h"
#include "editor/PlacedFinding.h"

class CogDocument;

// Mends findings of a cog in its text. A finding's fix holds offsets of the text it was found in,
// which edits made since may have moved: the cog is checked at once, the fixes of the fresh
// findings are made, as one step the user can undo, and the cog is checked again.
namespace CogFixes {

// Makes the fix of the finding, if it still stands as it was listed (its kind, message and place).
// Whether a fix was made.
bool fixFinding(CogDocument& cog, const PlacedFinding& listed);
// Makes the fixes of every finding of the kind that can be made together. The number made.
int fixAllOfKind(CogDocument& cog, coglang::FindingKind kind);

}
