#pragma once

#include <QString>

namespace Caption {

// A name longer than the cut-off becomes "..." and its last (cut-off - 3) characters, so it is
// exactly cut-off characters long; a shorter name is kept. A cut-off below 3 keeps only "...".
QString shortened(const QString& name, int cutoff);

// "<name>[ [modified]] - <line>", line being 1-based.
QString compose(const QString& name, bool modified, int line);

}
