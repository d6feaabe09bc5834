#pragma once

#include <QString>

#include <optional>

// Which argument of a verb call is a set of flags, and of which of the flag picker's families.
namespace FlagVerbs {

struct FlagArgument {
    int argument = 0; // zero-based
    QString family;   // a family name of FlagTable
};

// verb in lower case; nothing when no argument of the verb is flags of one known family.
std::optional<FlagArgument> flagArgument(const QString& verb);

}
