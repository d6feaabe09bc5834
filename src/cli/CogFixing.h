#pragma once

#include "check/Finding.h"
#include "check/Game.h"

#include <QByteArray>
#include <QVector>

// A cog file with the fixes its findings carry made in its bytes.
struct FixedCog {
    QVector<coglang::Finding> found;     // the findings of the file as it was
    QVector<coglang::Finding> made;      // the findings whose fixes were made, placed where they were then
    QVector<coglang::Finding> remaining; // the findings of the fixed cog
    QByteArray bytes;                    // the fixed file; the old bytes when nothing was made
    bool storable = true;                // false when a fix needs a character a cog file cannot store: nothing made
    bool changed() const { return !made.isEmpty(); }
};

// Checks the cog and makes the fixes its findings carry, then checks it again and makes the fixes
// that were left out for overlapping another, a few rounds at most. Every byte outside the fixes
// stays as it was, each line break included; a line break in a fix is the file's usual one.
FixedCog fixCog(const QByteArray& fileBytes, coglang::GameChoice game);
