#pragma once

#include <cstddef>

namespace ecc {

// The constant-time check runs the library under valgrind memcheck with keys
// and random bytes marked undefined, so that memcheck reports every branch
// or index on secret data. It installs its hooks here before anything runs;
// the library itself has no valgrind in it, and without hooks they do
// nothing.
struct CtimeHooks {
    // Marks bytes as public.
    void (*declassify)(const void* data, size_t size) = nullptr;
    // Sees the bytes the random source has just drawn, to mark them secret.
    void (*drawn)(const void* data, size_t size) = nullptr;
};

extern CtimeHooks ctimeHooks;

// Marks bytes computed from a secret as public by design (a finished
// signature, the verdict that a nonce or key is unusable), so they may be
// branched on.
inline void declassify(const void* data, size_t size)
{
    if (ctimeHooks.declassify)
        ctimeHooks.declassify(data, size);
}

} // namespace ecc
