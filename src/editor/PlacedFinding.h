#pragma once

#include "check/Finding.h"

// A finding of a cog's last check at its place in the text box now: the positions of the box it
// covers follow the edits made since the check.
struct PlacedFinding {
    coglang::Finding finding; // line, column and offset as they were in the checked text
    int start = 0;
    int end = 0;
};
