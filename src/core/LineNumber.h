#pragma once

#include <QString>

// What Go to Line makes of the typed text: a line of the cog, or why it is none.
struct LineNumber {
    enum class Problem { None, NotANumber, OutOfRange };
    int line = 0; // 1-based; valid when problem is None
    Problem problem = Problem::None;

    // The typed text, blanks around it ignored: decimal digits only (no sign), from 1 to lineCount.
    static LineNumber parse(const QString& typed, int lineCount);
};
