#pragma once

#include "Crypto/Declassify.h"

// Invariant checks of the arithmetic, compiled into test and sanitizer
// builds (FERROWICK_VERIFY) and out of release builds, where the condition is
// not evaluated. A failed check prints the file and line and aborts.
//
// The verdict is declassified before it is branched on: a check holds on
// every input, so whether it held says nothing about a secret. Conditions on
// secret values are written with & and |, not && and ||, so that computing
// them takes no branch either.

namespace ecc {
[[noreturn]] void verifyFailed(const char* file, int line, const char* condition);
} // namespace ecc

#ifdef FERROWICK_VERIFY
#define VERIFY_CHECK(condition)                                                                                        \
    do {                                                                                                               \
        const bool verified = bool(condition);                                                                         \
        ::ecc::declassify(&verified, sizeof verified);                                                                 \
        if (!verified)                                                                                                 \
            ::ecc::verifyFailed(__FILE__, __LINE__, #condition);                                                       \
    } while (0)
#else
#define VERIFY_CHECK(condition)                                                                                        \
    do {                                                                                                               \
    } while (0)
#endif
