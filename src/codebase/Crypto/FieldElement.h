#pragma once

#include "Crypto/Util.h"
#include "Crypto/Verify.h"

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
    bool isZero() const
    {
        VERIFY_CHECK(isNormalized());
        return (n[0] | n[1] | n[2] | n[3] | n[4]) == 0;
    }
    bool isOdd() const
    {
        VERIFY_CHECK(isNormalized());
        return n[0] & 1;
    }
    bool equalVar(const FieldElement& other) const;

    // For the invariant checks: whether the limbs are within magnitude m,
    // and whether the element is fully reduced. Constant time.
    bool hasMagnitude(uint32_t m) const;
    bool isNormalized() const;

    // this += a: magnitudes add.
    void add(const FieldElement& a)
    {
        for (int i = 0; i < 5; ++i)
            n[i] += a.n[i];
    }
    // this *= k for small k: magnitude times k.
    void mulInt(uint32_t k)
    {
        for (int i = 0; i < 5; ++i)
            n[i] *= k;
    }
    // this = -a, where a has magnitude at most m: magnitude m + 1.
    void setNegation(const FieldElement& a, uint32_t m);
    // this = this / 2 modulo p: magnitude (m >> 1) + 1.
    void half();

    // this = a * b and this = a^2: magnitude 1.
    void setProduct(const FieldElement& a, const FieldElement& b);
    void setSquare(const FieldElement& a);

    // this = a^-1 (0 for 0).
    void setInverse(const FieldElement& a);
    void setInverseVar(const FieldElement& a);
    // this = a square root of a, for a of magnitude 1; false when a has none
    // (this is then the root of -a). The result is normalized.
    bool setSquareRoot(const FieldElement& a);

    // this = a when flag is 1, unchanged when flag is 0, without a branch.
    void cmov(const FieldElement& a, uint64_t flag) { cmov64(n, a.n, 5, flag); }
};

// a * b and a^2 as calls, for the code that runs a few products once per
// operation (conversions, comparisons, a table's first points): there each inlined
// copy of the product would be more code for a process's first operation to
// fetch, which costs it more than the calls do.
FieldElement product(const FieldElement& a, const FieldElement& b);
FieldElement square(const FieldElement& a);

// The operations that group formulas chain by the dozen are defined here so
// that they inline into them.

namespace field_detail {

using u128 = unsigned __int128;

inline constexpr uint64_t M52 = 0xFFFFFFFFFFFFFULL;
inline constexpr uint64_t M48 = 0xFFFFFFFFFFFFULL;
// 2^256 = 0x1000003D1 (mod p); 2^260 = R (mod p).
inline constexpr uint64_t FOLD = 0x1000003D1ULL;
inline constexpr uint64_t R = 0x1000003D10ULL;
// The limbs of p.
inline constexpr uint64_t P0 = 0xFFFFEFFFFFC2FULL;

// Carries the limbs and folds bit 256 and above once.
inline void carry(uint64_t t[5])
{
    t[0] += (t[4] >> 48) * FOLD;
    t[4] &= M48;
    for (int i = 0; i < 4; ++i) {
        t[i + 1] += t[i] >> 52;
        t[i] &= M52;
    }
}

} // namespace field_detail

inline bool FieldElement::hasMagnitude(uint32_t m) const
{
    using namespace field_detail;
    const uint64_t bound = 2 * uint64_t(m) * M52, top = 2 * uint64_t(m) * M48;
    return (n[0] <= bound) & (n[1] <= bound) & (n[2] <= bound) & (n[3] <= bound) & (n[4] <= top);
}

inline bool FieldElement::isNormalized() const
{
    using namespace field_detail;
    const bool inWidth = ((n[0] | n[1] | n[2] | n[3]) >> 52 == 0) & (n[4] >> 48 == 0);
    const bool belowP = !((n[4] == M48) & ((n[3] & n[2] & n[1]) == M52) & (n[0] >= P0));
    return inWidth & belowP;
}

inline void FieldElement::normalizeWeak()
{
    using namespace field_detail;
    carry(n);
}

inline uint64_t FieldElement::normalizesToZero() const
{
    using namespace field_detail;
    VERIFY_CHECK(hasMagnitude(31));
    uint64_t t[5] = {n[0], n[1], n[2], n[3], n[4]};
    carry(t);
    // Below 2^256 + 2^52 after one fold, so zero modulo p means 0 or p.
    const uint64_t zero = t[0] | t[1] | t[2] | t[3] | t[4];
    const uint64_t isP = (t[0] ^ P0) | (t[1] ^ M52) | (t[2] ^ M52) | (t[3] ^ M52) | (t[4] ^ M48);
    return uint64_t(zero == 0) | uint64_t(isP == 0);
}

inline void FieldElement::setNegation(const FieldElement& a, uint32_t m)
{
    using namespace field_detail;
    VERIFY_CHECK(a.hasMagnitude(m));
    const uint64_t k = 2 * uint64_t(m + 1);
    n[0] = k * P0 - a.n[0];
    n[1] = k * M52 - a.n[1];
    n[2] = k * M52 - a.n[2];
    n[3] = k * M52 - a.n[3];
    n[4] = k * M48 - a.n[4];
}

inline void FieldElement::half()
{
    using namespace field_detail;
    // An odd representative becomes even by adding p; then shift right.
    const uint64_t mask = 0 - (n[0] & 1);
    n[0] += P0 & mask;
    n[1] += M52 & mask;
    n[2] += M52 & mask;
    n[3] += M52 & mask;
    n[4] += M48 & mask;
    for (int i = 0; i < 4; ++i)
        n[i] = (n[i] >> 1) + ((n[i + 1] & 1) << 51);
    n[4] >>= 1;
}

// Both products below fold columns 5 to 8 of the schoolbook product onto
// columns 0 to 3 with 2^260 = R (mod p) while the columns are formed, so
// that no intermediate exceeds 128 bits: column 8 joins column 3 (its part
// above 2^64 joins column 4 as R << 12), column 5 and the bits of column 4
// above 2^256 join column 0 through 2^256 = FOLD, column 6 joins column 1
// and column 7 joins column 2 (its part above 2^64 joins column 3).
// Factors of magnitude 8 keep every column below 2^115.

[[gnu::always_inline]] inline void FieldElement::setProduct(const FieldElement& x, const FieldElement& y)
{
    using namespace field_detail;
    VERIFY_CHECK(x.hasMagnitude(8) & y.hasMagnitude(8));
    const uint64_t a0 = x.n[0], a1 = x.n[1], a2 = x.n[2], a3 = x.n[3], a4 = x.n[4];
    const uint64_t b0 = y.n[0], b1 = y.n[1], b2 = y.n[2], b3 = y.n[3], b4 = y.n[4];
    u128 c, d;
    d = u128(a0) * b3 + u128(a1) * b2 + u128(a2) * b1 + u128(a3) * b0;
    c = u128(a4) * b4;
    d += u128(uint64_t(c)) * R;
    c >>= 64;
    const uint64_t t3 = uint64_t(d) & M52;
    d >>= 52;

    d += u128(a0) * b4 + u128(a1) * b3 + u128(a2) * b2 + u128(a3) * b1 + u128(a4) * b0;
    d += c * (R << 12);
    uint64_t t4 = uint64_t(d) & M52;
    d >>= 52;
    const uint64_t top = t4 >> 48;
    t4 &= M48;

    c = u128(a0) * b0;
    d += u128(a1) * b4 + u128(a2) * b3 + u128(a3) * b2 + u128(a4) * b1;
    const uint64_t u0 = ((uint64_t(d) & M52) << 4) | top;
    d >>= 52;
    c += u128(u0) * FOLD;
    const uint64_t r0 = uint64_t(c) & M52;
    c >>= 52;

    c += u128(a0) * b1 + u128(a1) * b0;
    d += u128(a2) * b4 + u128(a3) * b3 + u128(a4) * b2;
    c += u128(uint64_t(d) & M52) * R;
    d >>= 52;
    const uint64_t r1 = uint64_t(c) & M52;
    c >>= 52;

    c += u128(a0) * b2 + u128(a1) * b1 + u128(a2) * b0;
    d += u128(a3) * b4 + u128(a4) * b3;
    c += u128(uint64_t(d)) * R;
    d >>= 64;
    const uint64_t r2 = uint64_t(c) & M52;
    c >>= 52;

    c += d * (R << 12) + t3;
    const uint64_t r3 = uint64_t(c) & M52;
    c >>= 52;
    n[0] = r0;
    n[1] = r1;
    n[2] = r2;
    n[3] = r3;
    n[4] = uint64_t(c) + t4;
}

[[gnu::always_inline]] inline void FieldElement::setSquare(const FieldElement& x)
{
    using namespace field_detail;
    VERIFY_CHECK(x.hasMagnitude(8));
    const uint64_t a0 = x.n[0], a1 = x.n[1], a2 = x.n[2], a3 = x.n[3], a4 = x.n[4];
    const uint64_t d0 = a0 * 2, d1 = a1 * 2, d2 = a2 * 2, d3 = a3 * 2;
    u128 c, d;
    d = u128(d0) * a3 + u128(d1) * a2;
    c = u128(a4) * a4;
    d += u128(uint64_t(c)) * R;
    c >>= 64;
    const uint64_t t3 = uint64_t(d) & M52;
    d >>= 52;

    d += u128(d0) * a4 + u128(d1) * a3 + u128(a2) * a2;
    d += c * (R << 12);
    uint64_t t4 = uint64_t(d) & M52;
    d >>= 52;
    const uint64_t top = t4 >> 48;
    t4 &= M48;

    c = u128(a0) * a0;
    d += u128(d1) * a4 + u128(d2) * a3;
    const uint64_t u0 = ((uint64_t(d) & M52) << 4) | top;
    d >>= 52;
    c += u128(u0) * FOLD;
    const uint64_t r0 = uint64_t(c) & M52;
    c >>= 52;

    c += u128(d0) * a1;
    d += u128(d2) * a4 + u128(a3) * a3;
    c += u128(uint64_t(d) & M52) * R;
    d >>= 52;
    const uint64_t r1 = uint64_t(c) & M52;
    c >>= 52;

    c += u128(d0) * a2 + u128(a1) * a1;
    d += u128(d3) * a4;
    c += u128(uint64_t(d)) * R;
    d >>= 64;
    const uint64_t r2 = uint64_t(c) & M52;
    c >>= 52;

    c += d * (R << 12) + t3;
    const uint64_t r3 = uint64_t(c) & M52;
    c >>= 52;
    n[0] = r0;
    n[1] = r1;
    n[2] = r2;
    n[3] = r3;
    n[4] = uint64_t(c) + t4;
}

} // namespace ecc
