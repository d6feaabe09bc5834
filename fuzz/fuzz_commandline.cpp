// The command line: joining arguments and unquoting a path.
#include "FuzzInput.h"

#include "core/CommandLine.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput input(data, size);
    const QString path = input.text(200);
    const QString unquoted = CommandLine::unquoted(path);
    // A path without a leading quote must come back as it is; one with a leading quote loses two
    // characters, so a lone quote gives an empty string.
    if (!path.startsWith(QLatin1Char('"')) && unquoted != path)
        std::abort();
    if (path.startsWith(QLatin1Char('"')) && unquoted.size() != qMax<qsizetype>(0, path.size() - 2))
        std::abort();
    const QString second = input.text(50);
    // Two arguments must join with a single space, whatever characters they hold.
    if (CommandLine::join({path, second}) != path + QLatin1Char(' ') + second)
        std::abort();
    return 0;
}
