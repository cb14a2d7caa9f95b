/*
 * Reports a failed check on stderr and aborts, so control never returns to the caller.
 */
#include "Crypto/Verify.h"

#include <cstdio>
#include <cstdlib>

namespace ecc {

void verifyFailed(const char* file, int line, const char* condition)
{
    std::fprintf(stderr, "%s:%d: VERIFY_CHECK(%s) failed\n", file, line, condition);
    std::abort();
}

} // namespace ecc
