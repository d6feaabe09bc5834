#pragma once

#include <QByteArray>

// A unified diff of two versions of a file, as `diff -u` writes it and `patch` and `git apply`
// take it: the changed lines with three lines of context around them, in hunks. Lines are split
// after each LF, as those tools split them; the bytes are the file's own. `name` is the path for
// both headers; one with control characters, a quote or a backslash is written quoted with C
// escapes. Empty when the versions are the same.
QByteArray unifiedDiff(const QByteArray& before, const QByteArray& after, const QByteArray& name);
