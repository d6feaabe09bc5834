#pragma once

#include <QString>
#include <optional>

// One line of a cog's symbols section, as the Symbol Builder assembles it from its fields.
namespace SymbolLine {

struct Fields {
    QString type;
    QString name;
    QString arrayIndex; // appended to the name
    QString value;
    QString linkId;
    QString mask;
    bool local = false;
};

// "type name" with the array index, "=value", " LinkID=", " mask=" and " Local" as filled in.
// Only a field that is exactly empty is left out: blanks are kept as typed.
QString build(const Fields& fields);

// The counter after one step: the text read as a 16-bit signed integer plus one, in decimal.
// Blanks around the number and a leading sign are accepted; anything else that is not a whole
// number from -32768 to 32767, or a step beyond 32767, has no next value.
std::optional<QString> stepped(const QString& counter);

}
