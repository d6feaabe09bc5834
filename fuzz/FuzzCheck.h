#pragma once

#include <cstdio>
#include <cstdlib>

// Ends the run naming the property that did not hold, so that a crash report says what broke.
#define FUZZ_CHECK(property)                                                                                           \
    do {                                                                                                               \
        if (!(property)) {                                                                                             \
            std::fprintf(stderr, "property broken: %s\n", #property);                                                  \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)
