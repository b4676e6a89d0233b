// Stops the run with a message when an invariant breaks; libFuzzer keeps the input. A header of
// its own, so that targets of the engine alone need nothing of the platform.
#pragma once

#include <cstdio>
#include <cstdlib>

#define NBX_FUZZ_CHECK(condition)                                                        \
    do {                                                                                 \
        if (!(condition)) {                                                              \
            std::fprintf(stderr, "invariant broken: %s (%s:%d)\n", #condition, __FILE__, \
                         __LINE__);                                                      \
            std::abort();                                                                \
        }                                                                                \
    } while (0)
