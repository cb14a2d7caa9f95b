#pragma once

#include "Crypto/GroupPoint.h"
#include "Crypto/Scalar.h"

namespace ecc {

// k * G for a secret k, constant time in k: no branch and no memory index
// depends on it.
//
// The multiplication always runs over the 257 bits of k + n, or of k + 2n
// when k + n is below 2^256, so that bit 256 is set whatever k is. It is a
// signed-digit comb over a table of multiples of G computed ahead of time.
JacobianPoint multiplyGenerator(const Scalar& k);

} // namespace ecc
