#pragma once

#include <cstdio>
#include <cstdlib>

// A fuzz target's own finding: a result that is wrong without any crash. Aborting hands the
// input to the fuzzer, which keeps it as a crash.
#define FUZZ_CHECK(condition)                                                              \
    do {                                                                                   \
        if (!(condition)) {                                                                \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                  \
        }                                                                                  \
    } while (false)
