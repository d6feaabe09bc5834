// The caption cut-off and the caption itself.
#include "FuzzInput.h"

#include "core/Caption.h"

#include <cstdlib>

// Four bytes read high byte first, so the cut-off may be zero or negative; bytes past the input
// count as 0.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput input(data, size);
    const int cutoff = input.integer();
    const QString name = input.text(300);
    const QString shortened = Caption::shortened(name, cutoff);
    if (name.size() <= cutoff) {
        if (shortened != name)
            std::abort();
    } else {
        // The shortened caption must be "..." and then an end piece of the name; its length is
        // held to the cut-off only when the cut-off leaves room for the three dots.
        const QString tail = shortened.mid(3);
        if (!shortened.startsWith(QStringLiteral("...")) || tail.size() > name.size()
            || QStringView(name).right(tail.size()) != QStringView(tail))
            std::abort();
        if (cutoff >= 3 && shortened.size() != cutoff)
            std::abort();
    }
    // The cut-off's low bit picks the second argument, so both values get tried.
    if (!Caption::compose(shortened, cutoff & 1, 1).endsWith(QStringLiteral(" - 1")))
        std::abort();
    return 0;
}
