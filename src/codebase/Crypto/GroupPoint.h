#pragma once

#include "Crypto/FieldElement.h"

#include <cstddef>

namespace ecc {

// Points of secp256k1, y^2 = x^3 + 7 over the base field.
//
// Between operations affine coordinates are kept at magnitude 2 or less,
// and Jacobian ones at 3 or less for x and y and 2 or less for z: the
// products take factors up to 8, so the doublings and additions chained by
// the multiplications need not carry their results. Functions are constant
// time unless their names end in Var.

// A point in affine coordinates, or the point at infinity.
struct AffinePoint {
    FieldElement x, y;
    uint64_t infinity;

    static AffinePoint generator();
    // Reads x and y (32 bytes each, big-endian); false when either is not
    // below p or the point is not on the curve.
    bool setBytesVar(const unsigned char* xy64);
    // Writes x then y; the point must not be infinity.
    void getBytes(unsigned char* xy64);

    // this = -a.
    void setNegation(const AffinePoint& a);
    // (beta x, y): the point lambda * this for the curve's endomorphism.
    void setLambdaMultiple(const AffinePoint& a);
};

// A point in Jacobian coordinates (X / Z^2, Y / Z^3), or infinity.
struct JacobianPoint {
    FieldElement x, y, z;
    uint64_t infinity;

    static JacobianPoint pointAtInfinity();
    void setAffine(const AffinePoint& a);

    // this = 2a, any a.
    void setDouble(const JacobianPoint& a);
    // this = a + b for any a and any finite b, including a = b and a = -b.
    void setSumAffine(const JacobianPoint& a, const AffinePoint& b);
    // this = a + b for any a and b. When zRatio is given and the sum is of
    // points with distinct x, finite both, it receives H with this->z = a.z H.
    void setSumAffineVar(const JacobianPoint& a, const AffinePoint& b, FieldElement* zRatio = nullptr);
    // this = a + b for any a and b, where b is the point (b.x, b.y, 1 / bzinv)
    // in Jacobian coordinates: an affine point of the curve added to sums
    // on the isomorphic curve whose points are the curve's with their z
    // divided by 1 / bzinv.
    void setSumScaledAffineVar(const JacobianPoint& a, const AffinePoint& b, const FieldElement& bzinv);
    void setSumVar(const JacobianPoint& a, const JacobianPoint& b);
};

// The affine form of a Jacobian point; one constant-time inversion.
AffinePoint toAffine(const JacobianPoint& a);
// The same with a variable-time inversion, for public points.
AffinePoint toAffineVar(const JacobianPoint& a);
// The affine forms of count finite points with one inversion in all.
void toAffineBatchVar(AffinePoint* out, const JacobianPoint* in, size_t count);

} // namespace ecc
