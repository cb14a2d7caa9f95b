#pragma once

#include <cstddef>

#ifdef FERROWICK_CTIME_CHECK
#include <valgrind/memcheck.h>
#endif

namespace ecc {

// Marks bytes computed from a secret as public by design (a finished
// signature, the verdict that a nonce or key is unusable), so they may be
// branched on. The constant-time check builds with FERROWICK_CTIME_CHECK and
// runs under valgrind memcheck with keys and random bytes marked undefined;
// memcheck then reports every branch or index on secret data not passed
// through here. In other builds this does nothing.
inline void declassify(const void* data, size_t size)
{
#ifdef FERROWICK_CTIME_CHECK
    VALGRIND_MAKE_MEM_DEFINED(data, size);
#else
    (void)data;
    (void)size;
#endif
}

} // namespace ecc
