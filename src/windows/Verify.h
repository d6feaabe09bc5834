#pragma once

#include "core/VerbLookup.h"

class CogDocument;
class Status;

// Verify: shows the syntax line of the verb selected in the cog (or, with nothing selected, of the
// name at the caret) as a status message, worded for the window that asks.
void verifySelection(Status& status, const CogDocument* document, VerbLookup::Window window);
