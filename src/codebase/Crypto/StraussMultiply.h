#pragma once

#include "Crypto/GroupPoint.h"
#include "Crypto/Scalar.h"

namespace ecc {

// na * a + ng * G in variable time, for public points and scalars only.
//
// Strauss' method with width-w NAF digits over shared doublings: na is split
// with the curve's endomorphism into two halves of 128 bits acting on a and
// lambda * a, ng into its low and high 128 bits acting on G and 2^128 G, so
// that 129 doublings serve all four. The multiples of G and 2^128 G come from
// tables computed ahead of time.
JacobianPoint multiplyVar(const AffinePoint& a, const Scalar& na, const Scalar& ng);

} // namespace ecc
