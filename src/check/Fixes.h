#pragma once

#include "check/Finding.h"

#include <QString>
#include <QVector>

namespace coglang {

struct FixedText {
    QString text;
    QVector<int> applied; // indices of the findings whose fixes were made, in the order given
};

// The findings whose fixes can be made together in a text of that size, in the order to make them:
// from the end of the text backwards, so that each fix's offset still holds when it is made. A fix
// that overlaps one made before it is left out: checking the result again finds it again where it
// still applies. Findings without a fix are passed over.
QVector<int> fixOrder(const QVector<Finding>& findings, qsizetype textSize);

// Makes the fixes the findings carry in the text they were found in, in fixOrder.
FixedText applyFixes(const QString& text, const QVector<Finding>& findings);

}
