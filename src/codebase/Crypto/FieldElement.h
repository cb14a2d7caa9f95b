#pragma once

#include <cstdint>

namespace ecc {

// An element of the secp256k1 base field, integers modulo
// p = 2^256 - 2^32 - 977, held as five 52-bit limbs (the top one 48 bits)
// so that sums need no carries and products fit unsigned __int128 columns.
//
// Limbs are allowed to grow past their width between reductions. The
// "magnitude" m of an element bounds its limbs by 2m(2^52 - 1) (limb 4 by
// 2m(2^48 - 1)); products and squares return magnitude 1 and accept factors
// of magnitude 8 at most. Each function below states what it returns.
//
// Every function is constant time in the values of its arguments, except
// those whose names end in Var.
struct FieldElement {
    uint64_t n[5];

    static FieldElement fromInt(uint32_t value);

    // Reads 32 big-endian bytes; false when the number is not below p (the
    // element then holds it reduced modulo p).
    bool setBytes(const unsigned char* bytes32);
    // Writes 32 big-endian bytes; the element must be normalized.
    void getBytes(unsigned char* bytes32) const;
    // The same as four 64-bit words, least significant first, for compact
    // tables; setWords takes a number below 2^256, getWords needs a
    // normalized element.
    void setWords(const uint64_t words[4]);
    void getWords(uint64_t words[4]) const;

    // Full reduction into [0, p), magnitude 1.
    void normalize();
    // Carries and folds bit 256 and above back in: magnitude 1, not
    // necessarily below p.
    void normalizeWeak();
    // 1 when the element is 0 modulo p, else 0; any magnitude up to 31.
    uint64_t normalizesToZero() const;

    // For normalized elements only.
    bool isZero() const { return (n[0] | n[1] | n[2] | n[3] | n[4]) == 0; }
    bool isOdd() const { return n[0] & 1; }
    bool equalVar(const FieldElement& other) const;

    // this += a: magnitudes add.
    void add(const FieldElement& a) {
        for (int i = 0; i < 5; ++i) n[i] += a.n[i];
    }
    // this *= k for small k: magnitude times k.
    void mulInt(uint32_t k) {
        for (int i = 0; i < 5; ++i) n[i] *= k;
    }
    // this = -a, where a has magnitude at most m: magnitude m + 1.
    void setNegation(const FieldElement& a, uint32_t m);
    // this = this / 2 modulo p: magnitude (m >> 1) + 1.
    void half();

    // this = a * b and this = a^2: magnitude 1.
    void setProduct(const FieldElement& a, const FieldElement& b);
    void setSquare(const FieldElement& a);

    // this = a^-1 (0 for 0), by a fixed exponentiation.
    void setInverse(const FieldElement& a);
    // this = a square root of a, for a of magnitude 1; false when a has none
    // (this is then the root of -a). The result is normalized.
    bool setSquareRoot(const FieldElement& a);

    // this = a when flag is 1, unchanged when flag is 0, without a branch.
    void cmov(const FieldElement& a, uint64_t flag) {
        const uint64_t mask = 0 - flag;
        for (int i = 0; i < 5; ++i) n[i] = (n[i] & ~mask) | (a.n[i] & mask);
    }
};

}  // namespace ecc
