#pragma once

#include <cstdint>

namespace ecc {

// An integer modulo the group order n of secp256k1, four 64-bit limbs,
// least significant first, always fully reduced.
//
// Every function is constant time in the values of its arguments, except
// those whose names end in Var.
struct Scalar {
    uint64_t d[4];

    static Scalar fromInt(uint32_t value) { return Scalar {{value, 0, 0, 0}}; }

    // Reads 32 big-endian bytes reduced modulo n; returns 1 when the number
    // was not below n, else 0.
    uint64_t setBytes(const unsigned char* bytes32);
    void getBytes(unsigned char* bytes32) const;

    // 1 when zero, else 0.
    uint64_t isZero() const;
    // 1 when the scalar is above (n - 1) / 2, else 0.
    uint64_t isHigh() const;

    void setSum(const Scalar& a, const Scalar& b);
    void setProduct(const Scalar& a, const Scalar& b);
    void setNegation(const Scalar& a);
    // Negates when flag is 1, keeps the value when flag is 0.
    void negateIf(uint64_t flag);
    // this = a^-1 (0 for 0).
    void setInverse(const Scalar& a);
    void setInverseVar(const Scalar& a);

    // For the invariant checks: whether the limbs are below n. Constant time.
    bool isReduced() const;

    // count bits (at most 32) from bit offset on, as an unsigned number.
    uint32_t bitsVar(unsigned offset, unsigned count) const;

    // Splits this into k1 + k2 * lambda (lambda the cube root of 1 modulo n
    // that acts on points as (x, y) -> (beta x, y)), where k1 and k2 are
    // below 2^128 in absolute value, each returned as a scalar modulo n.
    void splitLambdaVar(Scalar& k1, Scalar& k2) const;
};

} // namespace ecc
