#pragma once

#include "check/Finding.h"

#include <QString>
#include <QVector>

namespace coglang {

struct FixedText {
    QString text;
    QVector<int> applied; // indices of the findings whose fixes were made, in the order given
};

// Makes the fixes the findings carry in the text they were found in. A fix that overlaps one
// already made is left out: checking the result again finds it again where it still applies.
// Findings without a fix are passed over.
FixedText applyFixes(const QString& text, const QVector<Finding>& findings);

}
