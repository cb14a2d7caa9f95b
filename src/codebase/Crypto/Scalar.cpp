/*
 * Arithmetic modulo the secp256k1 group order on four 64-bit limbs. Operations take reduced inputs
 * and leave reduced results: sums and loaded bytes need at most one subtraction of n through
 * reduceOnce, while products go through product512 and then reduce512, which ends in reduceOnce
 * too. Outside the Var functions, choices are made with masks and selects instead of branches on
 * values. splitLambdaVar builds on the same products and sums to break a scalar into two short
 * halves.
 */
#include "Crypto/Scalar.h"

#include "Crypto/HotCode.h"
#include "Crypto/ModularInverse.h"
#include "Crypto/Util.h"
#include "Crypto/Verify.h"

namespace ecc {

namespace {

using u128 = unsigned __int128;

constexpr uint64_t N[4] = {0xBFD25E8CD0364141ULL, 0xBAAEDCE6AF48A03BULL, 0xFFFFFFFFFFFFFFFEULL, 0xFFFFFFFFFFFFFFFFULL};
// 2^256 - n, so that 2^256 = C (mod n).
constexpr uint64_t C[3] = {0x402DA1732FC9BEBFULL, 0x4551231950B75FC4ULL, 1};
// (n - 1) / 2. As n is odd, exactly one of a nonzero scalar and its negation lies above it.
constexpr uint64_t HALF[4] = {
    0xDFE92F46681B20A0ULL, 0x5D576E7357A4501DULL, 0xFFFFFFFFFFFFFFFFULL, 0x7FFFFFFFFFFFFFFFULL};
// A 192-bit column accumulator for schoolbook products.
struct Accumulator {
    uint64_t c0 = 0, c1 = 0, c2 = 0;

    // Adds a * b to the column. The high half of a 64 by 64 bit product is at most 2^64 - 2, so
    // adding the carry to hi cannot overflow it.
    void mulAdd(uint64_t a, uint64_t b)
    {
        const u128 t = u128(a) * b;
        const uint64_t lo = uint64_t(t);
        uint64_t hi = uint64_t(t >> 64);
        c0 += lo;
        hi += c0 < lo;
        c1 += hi;
        c2 += c1 < hi;
    }
    void add(uint64_t a)
    {
        c0 += a;
        const uint64_t o = c0 < a;
        c1 += o;
        c2 += c1 < o;
    }
    // Takes the finished low limb and moves the rest down, so that the carries start the next
    // column.
    uint64_t extract()
    {
        const uint64_t r = c0;
        c0 = c1;
        c1 = c2;
        c2 = 0;
        return r;
    }
};

// r = (v + carry 2^256) mod n for v + carry 2^256 < 2n: subtracts n, done as
// adding C, exactly when there is a carry or the addition of C carries.
// Returns 1 when it subtracted.
uint64_t reduceOnce(uint64_t r[4], const uint64_t v[4], uint64_t carry)
{
    // Both outcomes are computed and one is selected, which keeps the time independent of v. For v
    // = n the sum n + C is 2^256, so t is 0 and the carry selects it; for v = n - 1 there is no
    // carry and v stays.
    uint64_t t[4];
    u128 acc = 0;
    for (int i = 0; i < 4; ++i) {
        acc += u128(v[i]) + (i < 3 ? C[i] : 0);
        t[i] = uint64_t(acc);
        acc >>= 64;
    }
    const uint64_t over = carry | uint64_t(acc);
    for (int i = 0; i < 4; ++i)
        r[i] = select64(over, t[i], v[i]);
    return over;
}

// Works by columns: all a[i] * b[j] with the same i + j are summed before that limb is taken out.
void product512(uint64_t l[8], const uint64_t a[4], const uint64_t b[4])
{
    Accumulator acc;
    acc.mulAdd(a[0], b[0]);
    l[0] = acc.extract();
    acc.mulAdd(a[0], b[1]);
    acc.mulAdd(a[1], b[0]);
    l[1] = acc.extract();
    acc.mulAdd(a[0], b[2]);
    acc.mulAdd(a[1], b[1]);
    acc.mulAdd(a[2], b[0]);
    l[2] = acc.extract();
    acc.mulAdd(a[0], b[3]);
    acc.mulAdd(a[1], b[2]);
    acc.mulAdd(a[2], b[1]);
    acc.mulAdd(a[3], b[0]);
    l[3] = acc.extract();
    acc.mulAdd(a[1], b[3]);
    acc.mulAdd(a[2], b[2]);
    acc.mulAdd(a[3], b[1]);
    l[4] = acc.extract();
    acc.mulAdd(a[2], b[3]);
    acc.mulAdd(a[3], b[2]);
    l[5] = acc.extract();
    acc.mulAdd(a[3], b[3]);
    l[6] = acc.extract();
    l[7] = acc.c0;
}

// Reduces a 512-bit number modulo n by folding the part above 2^256 with
// 2^256 = C = C0 + C1 2^64 + 2^128 three times: 512 -> 386 -> 260 -> 257 bits.
void reduce512(uint64_t r[4], const uint64_t l[8])
{
    // First fold: l[4] to l[7] times C is added to l[0] to l[3]. The top limb of C is 1, so its
    // products are plain additions two columns up.
    Accumulator acc;
    uint64_t m[7];
    acc.add(l[0]);
    acc.mulAdd(l[4], C[0]);
    m[0] = acc.extract();
    acc.add(l[1]);
    acc.mulAdd(l[5], C[0]);
    acc.mulAdd(l[4], C[1]);
    m[1] = acc.extract();
    acc.add(l[2]);
    acc.mulAdd(l[6], C[0]);
    acc.mulAdd(l[5], C[1]);
    acc.add(l[4]);
    m[2] = acc.extract();
    acc.add(l[3]);
    acc.mulAdd(l[7], C[0]);
    acc.mulAdd(l[6], C[1]);
    acc.add(l[5]);
    m[3] = acc.extract();
    acc.mulAdd(l[7], C[1]);
    acc.add(l[6]);
    m[4] = acc.extract();
    acc.add(l[7]);
    m[5] = acc.extract();
    m[6] = acc.c0;

    uint64_t p[5];
    // The accumulator still holds the limb stored in m[6], so it must be cleared before the second
    // fold.
    acc = Accumulator();
    acc.add(m[0]);
    acc.mulAdd(m[4], C[0]);
    p[0] = acc.extract();
    acc.add(m[1]);
    acc.mulAdd(m[5], C[0]);
    acc.mulAdd(m[4], C[1]);
    p[1] = acc.extract();
    acc.add(m[2]);
    acc.mulAdd(m[6], C[0]);
    acc.mulAdd(m[5], C[1]);
    acc.add(m[4]);
    p[2] = acc.extract();
    acc.add(m[3]);
    acc.mulAdd(m[6], C[1]);
    acc.add(m[5]);
    p[3] = acc.extract();
    p[4] = acc.c0 + m[6];

    uint64_t s[4];
    // Third fold: p[4] is only a few bits wide, so the result exceeds 2^256 by little and stays
    // below 2n, as reduceOnce requires.
    u128 t = u128(p[0]) + u128(p[4]) * C[0];
    s[0] = uint64_t(t);
    t >>= 64;
    t += u128(p[1]) + u128(p[4]) * C[1];
    s[1] = uint64_t(t);
    t >>= 64;
    t += u128(p[2]) + p[4];
    s[2] = uint64_t(t);
    t >>= 64;
    t += p[3];
    s[3] = uint64_t(t);
    reduceOnce(r, s, uint64_t(t >> 64));
}

} // namespace

ECC_HOT_CODE uint64_t Scalar::setBytes(const unsigned char* b)
{
    uint64_t v[4];
    loadBe256(v, b);
    // One subtraction is enough, since any 256-bit number is below 2n.
    return reduceOnce(d, v, 0);
}

bool Scalar::isReduced() const
{
    // The borrow of this - n.
    u128 acc = 0;
    // A limb difference that goes negative wraps in 128 bits and sets the top bit, which is the
    // borrow for the next limb.
    for (int i = 0; i < 4; ++i)
        acc = u128(d[i]) - N[i] - uint64_t(acc >> 127);
    return uint64_t(acc >> 127);
}

void Scalar::getBytes(unsigned char* b) const
{
    VERIFY_CHECK(isReduced());
    storeBe256(b, d);
}

ECC_HOT_CODE uint64_t Scalar::isZero() const
{
    const uint64_t z = d[0] | d[1] | d[2] | d[3];
    // For any nonzero z, either z or its negation has the top bit set; for zero neither has.
    return ((z | (0 - z)) >> 63) ^ 1;
}

uint64_t Scalar::isHigh() const
{
    // The borrow of HALF - this.
    u128 acc = 0;
    for (int i = 0; i < 4; ++i)
        acc = u128(HALF[i]) - d[i] - uint64_t(acc >> 127);
    return uint64_t(acc >> 127);
}

void Scalar::setSum(const Scalar& a, const Scalar& b)
{
    VERIFY_CHECK(a.isReduced() & b.isReduced());
    uint64_t v[4];
    u128 acc = 0;
    for (int i = 0; i < 4; ++i) {
        acc += u128(a.d[i]) + b.d[i];
        v[i] = uint64_t(acc);
        acc >>= 64;
    }
    reduceOnce(d, v, uint64_t(acc));
}

void Scalar::setProduct(const Scalar& a, const Scalar& b)
{
    VERIFY_CHECK(a.isReduced() & b.isReduced());
    uint64_t l[8];
    product512(l, a.d, b.d);
    reduce512(d, l);
}

void Scalar::setNegation(const Scalar& a)
{
    VERIFY_CHECK(a.isReduced());
    // All ones for a nonzero a and 0 for zero, because n - 0 would give n itself, which is not
    // reduced. It is taken before the loop, which may overwrite a when both are the same object.
    const uint64_t mask = a.isZero() - 1;
    u128 acc = 0;
    for (int i = 0; i < 4; ++i) {
        acc = u128(N[i]) - a.d[i] - uint64_t(acc >> 127);
        d[i] = uint64_t(acc) & mask;
    }
}

void Scalar::negateIf(uint64_t flag)
{
    Scalar negated;
    negated.setNegation(*this);
    cmov64(d, negated.d, 4, flag);
}

void Scalar::setInverse(const Scalar& a)
{
    VERIFY_CHECK(a.isReduced());
    inverseModulo(d, a.d, GROUP_ORDER);
}

void Scalar::setInverseVar(const Scalar& a)
{
    VERIFY_CHECK(a.isReduced());
    inverseModuloVar(d, a.d, GROUP_ORDER);
}

uint32_t Scalar::bitsVar(unsigned offset, unsigned count) const
{
    VERIFY_CHECK(count >= 1 && count <= 32 && offset + count <= 256);
    const unsigned limb = offset / 64, shift = offset % 64;
    uint64_t v = d[limb] >> shift;
    // Offset 60 with count 8 finds 4 bits in limb 0 and takes the rest from limb 1, moved up by 4.
    // With shift 0 this branch is not entered, so no shift by 64 occurs.
    if (shift + count > 64 && limb + 1 < 4)
        v |= d[limb + 1] << (64 - shift);
    return uint32_t(v & ((uint64_t(1) << count) - 1));
}

namespace {

constexpr Scalar G1 {{0xE893209A45DBB031ULL, 0x3DAA8A1471E8CA7FULL, 0xE86C90E49284EB15ULL, 0x3086D221A7D46BCDULL}};
constexpr Scalar G2 {{0x1571B4AE8AC47F71ULL, 0x221208AC9DF506C6ULL, 0x6F547FA90ABFE4C4ULL, 0xE4437ED6010E8828ULL}};
constexpr Scalar MINUS_B1 {{0x6F547FA90ABFE4C3ULL, 0xE4437ED6010E8828ULL, 0, 0}};
constexpr Scalar MINUS_B2 {
    {0xD765CDA83DB1562CULL, 0x8A280AC50774346DULL, 0xFFFFFFFFFFFFFFFEULL, 0xFFFFFFFFFFFFFFFFULL}};
constexpr Scalar MINUS_LAMBDA {
    {0xE0CFC810B51283CFULL, 0xA880B9FC8EC739C2ULL, 0x5AD9E3FD77ED9BA4ULL, 0xAC9C52B33FA3CF1FULL}};

// round(k * g / 2^384) for the 256-bit constants g above.
Scalar mulShift384(const Scalar& k, const Scalar& g)
{
    uint64_t l[8];
    product512(l, k.d, g.d);
    // l[6] starts at bit 384; adding bit 383, the top of l[5], rounds to nearest.
    u128 lo = u128(l[6]) + (l[5] >> 63);
    const uint64_t r0 = uint64_t(lo);
    const uint64_t r1 = l[7] + uint64_t(lo >> 64);
    return Scalar {{r0, r1, 0, 0}};
}

} // namespace

void Scalar::splitLambdaVar(Scalar& k1, Scalar& k2) const
{
    // With the short lattice basis (a1, b1), (a2, b2) of the pairs (x, y)
    // where x + y lambda = 0 (mod n), c1 = round(b2 k / n) and
    // c2 = round(-b1 k / n) give k2 = -(c1 b1 + c2 b2) and k1 = k - k2 lambda,
    // both short. g1 = round(2^384 b2 / n) and g2 = round(2^384 (-b1) / n).
    const Scalar c1 = mulShift384(*this, G1);
    const Scalar c2 = mulShift384(*this, G2);
    Scalar t1, t2;
    t1.setProduct(c1, MINUS_B1);
    t2.setProduct(c2, MINUS_B2);
    k2.setSum(t1, t2);
    Scalar t;
    t.setProduct(k2, MINUS_LAMBDA);
    // The identity k1 + k2 lambda = k holds for whatever k2 came out; the rounding only affects
    // how short the halves are. this is read after k2 is written, so k2 must not be the same
    // object.
    k1.setSum(*this, t);
}

} // namespace ecc
