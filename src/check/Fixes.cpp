#include "check/Fixes.h"

#include <algorithm>

namespace coglang {

FixedText applyFixes(const QString& text, const QVector<Finding>& findings)
{
    QVector<int> order;
    for (int i = 0; i < findings.size(); ++i) {
        const auto& fix = findings.at(i).fix;
        if (fix && fix->offset >= 0 && fix->length >= 0 && fix->offset + fix->length <= text.size())
            order.append(i);
    }
    // Made from the end of the text backwards, so that each fix's offset still holds when it is made.
    std::stable_sort(order.begin(), order.end(), [&findings](int a, int b) {
        const Fix& fa = *findings.at(a).fix;
        const Fix& fb = *findings.at(b).fix;
        return fa.offset != fb.offset ? fa.offset > fb.offset : fa.length > fb.length;
    });
    FixedText fixed{text, {}};
    int madeFrom = int(text.size()) + 1; // start of the last fix made; nothing may reach into it
    for (int index : order) {
        const Fix& fix = *findings.at(index).fix;
        const int end = fix.offset + fix.length;
        // A change reaching into the one made after it overlaps it, and so does an insertion where
        // that one starts: which should come first is not certain.
        if (end > madeFrom || (fix.length == 0 && end == madeFrom))
            continue;
        fixed.text.replace(fix.offset, fix.length, fix.replacement);
        fixed.applied.append(index);
        madeFrom = fix.offset;
    }
    std::sort(fixed.applied.begin(), fixed.applied.end());
    return fixed;
}

}
