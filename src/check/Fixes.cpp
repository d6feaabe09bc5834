#include "check/Fixes.h"

#include <algorithm>

namespace coglang {

QVector<int> fixOrder(const QVector<Finding>& findings, qsizetype textSize)
{
    QVector<int> candidates;
    for (int i = 0; i < findings.size(); ++i) {
        const auto& fix = findings.at(i).fix;
        if (fix && fix->offset >= 0 && fix->length >= 0 && fix->offset + fix->length <= textSize)
            candidates.append(i);
    }
    std::stable_sort(candidates.begin(), candidates.end(), [&findings](int a, int b) {
        const Fix& fa = *findings.at(a).fix;
        const Fix& fb = *findings.at(b).fix;
        return fa.offset != fb.offset ? fa.offset > fb.offset : fa.length > fb.length;
    });
    QVector<int> order;
    qsizetype madeFrom = textSize + 1; // start of the last fix taken; nothing may reach into it
    for (int index : candidates) {
        const Fix& fix = *findings.at(index).fix;
        const int end = fix.offset + fix.length;
        // A change reaching into the one made after it overlaps it, and so does an insertion where
        // that one starts: which should come first is not certain.
        if (end > madeFrom || (fix.length == 0 && end == madeFrom))
            continue;
        order.append(index);
        madeFrom = fix.offset;
    }
    return order;
}

FixedText applyFixes(const QString& text, const QVector<Finding>& findings)
{
    FixedText fixed{text, fixOrder(findings, text.size())};
    for (int index : fixed.applied) {
        const Fix& fix = *findings.at(index).fix;
        fixed.text.replace(fix.offset, fix.length, fix.replacement);
    }
    std::sort(fixed.applied.begin(), fixed.applied.end());
    return fixed;
}

}
