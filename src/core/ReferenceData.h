#pragma once

#include <QByteArray>
#include <QString>

// The reference tables built into the program (reference.qrc).
namespace ReferenceData {

// The bytes of a built-in table, e.g. "verbs.tsv"; empty when there is none of that name.
QByteArray table(const QString& name);

}
