#include "Crypto/ModularInverse.h"
#include "Crypto/HotCode.h"

#include <algorithm>

namespace ecc {

namespace {

using i128 = __int128;
constexpr int64_t M62 = (int64_t(1) << 62) - 1;
constexpr int BATCHES = 10;
constexpr int STEPS = 62;

constexpr uint64_t inverse62(uint64_t m)
{
    uint64_t inverse = m; // right to 3 bits for odd m; Newton doubles that
    for (int i = 0; i < 5; ++i)
        inverse *= 2 - m * inverse;
    return inverse & uint64_t(M62);
}

constexpr Modulus modulus(uint64_t w0, uint64_t w1, uint64_t w2, uint64_t w3)
{
    return Modulus {{int64_t(w0 & M62), int64_t((w0 >> 62 | w1 << 2) & M62), int64_t((w1 >> 60 | w2 << 4) & M62),
                        int64_t((w2 >> 58 | w3 << 6) & M62), int64_t(w3 >> 56)},
        inverse62(w0)};
}

// The transition matrix of 62 divsteps, scaled by 2^62: afterwards
// f' = (u f + v g) / 2^62 and g' = (q f + r g) / 2^62.
struct Matrix {
    int64_t u, v, q, r;
};

// 62 divsteps on the low bits of f (odd) and g; delta2 is twice delta.
ECC_HOT_CODE Matrix divsteps(int64_t& delta2, uint64_t f, uint64_t g)
{
    int64_t u = 1, v = 0, q = 0, r = 1;
    for (int i = 0; i < STEPS; ++i) {
        // With delta > 0 and g odd: (f, g) = (g, (g - f) / 2), delta = 1 - delta;
        // else with g odd: g = (g + f) / 2; else g = g / 2; delta = 1 + delta.
        const int64_t positive = (-delta2) >> 63;
        const int64_t odd = -int64_t(g & 1);
        const uint64_t x = (f ^ uint64_t(positive)) - uint64_t(positive);
        const int64_t y = (u ^ positive) - positive;
        const int64_t z = (v ^ positive) - positive;
        g += x & uint64_t(odd);
        q += y & odd;
        r += z & odd;
        const int64_t swap = positive & odd;
        delta2 = ((delta2 ^ swap) - swap) + 2;
        f += g & uint64_t(swap);
        u += q & swap;
        v += r & swap;
        g >>= 1;
        u *= 2;
        v *= 2;
    }
    return Matrix {u, v, q, r};
}

// The same 62 divsteps in variable time, for public numbers. A run of even
// g is taken at once as that many halvings, and so is a run of k steps that
// delta lets pass without a swap: together they add w f to g for the w that
// clears g's low k bits, w = -g / f modulo 2^k, which is then a run of
// halvings too. k is at most 4, or 6 right after a swap, where the inverse of
// f modulo 2^k costs least.
Matrix divstepsVar(int64_t& delta2, uint64_t f, uint64_t g)
{
    uint64_t u = 1, v = 0, q = 0, r = 1;
    int left = STEPS;
    for (;;) {
        const int zeros = __builtin_ctzll(g | (~uint64_t(0) << left));
        g >>= zeros;
        u <<= zeros;
        v <<= zeros;
        delta2 += 2 * zeros;
        left -= zeros;
        if (left == 0)
            break;
        // g is odd. With delta > 0 the step swaps, (f, g) = (g, -f), and its
        // (g - f) / 2 is the first step of the run below.
        const bool swap = delta2 > 0;
        if (swap) {
            const uint64_t oldF = f, oldU = u, oldV = v;
            f = g;
            u = q;
            v = r;
            g = 0 - oldF;
            q = 0 - oldU;
            r = 0 - oldV;
            delta2 = -delta2;
        }
        // delta + j <= 0 for the steps j = 1 .. k - 1 after the first: none swaps.
        const int run = std::min({left, int((2 - delta2) / 2), swap ? 6 : 4});
        const uint64_t inverse = swap ? f * (2 - f * f) : f + (((f + 1) & 4) << 1);
        const uint64_t w = (0 - g * inverse) & ((uint64_t(1) << run) - 1);
        g += f * w;
        q += u * w;
        r += v * w;
    }
    return Matrix {int64_t(u), int64_t(v), int64_t(q), int64_t(r)};
}

ECC_HOT_CODE void toSigned62(int64_t out[5], const uint64_t w[4])
{
    out[0] = int64_t(w[0] & M62);
    out[1] = int64_t((w[0] >> 62 | w[1] << 2) & M62);
    out[2] = int64_t((w[1] >> 60 | w[2] << 4) & M62);
    out[3] = int64_t((w[2] >> 58 | w[3] << 6) & M62);
    out[4] = int64_t(w[3] >> 56);
}

ECC_HOT_CODE void fromSigned62(uint64_t w[4], const int64_t a[5])
{
    w[0] = uint64_t(a[0]) | uint64_t(a[1]) << 62;
    w[1] = uint64_t(a[1]) >> 2 | uint64_t(a[2]) << 60;
    w[2] = uint64_t(a[2]) >> 4 | uint64_t(a[3]) << 58;
    w[3] = uint64_t(a[3]) >> 6 | uint64_t(a[4]) << 56;
}

// (f, g) = (u f + v g, q f + r g) / 2^62, exact by construction.
ECC_HOT_CODE void updateFG(int64_t f[5], int64_t g[5], const Matrix& t)
{
    i128 cf = i128(t.u) * f[0] + i128(t.v) * g[0];
    i128 cg = i128(t.q) * f[0] + i128(t.r) * g[0];
    cf >>= 62;
    cg >>= 62;
    for (int i = 1; i < 5; ++i) {
        cf += i128(t.u) * f[i] + i128(t.v) * g[i];
        cg += i128(t.q) * f[i] + i128(t.r) * g[i];
        f[i - 1] = int64_t(cf) & M62;
        g[i - 1] = int64_t(cg) & M62;
        cf >>= 62;
        cg >>= 62;
    }
    f[4] = int64_t(cf);
    g[4] = int64_t(cg);
}

// (d, e) = (u d + v e, q d + r e) / 2^62 modulo m, for d and e in
// (-2m, m), with results in the same range: a negative d or e first adds
// its column of the matrix times m, and the multiple of m that makes the low
// 62 bits zero is then taken at most 2^62 - 1 below that. The range needs
// |u| + |v| and |q| + |r| at most 2^62, as 62 divsteps give.
ECC_HOT_CODE void updateDE(int64_t d[5], int64_t e[5], const Matrix& t, const Modulus& m)
{
    const int64_t sd = d[4] >> 63, se = e[4] >> 63;
    int64_t md = (t.u & sd) + (t.v & se);
    int64_t me = (t.q & sd) + (t.r & se);
    i128 cd = i128(t.u) * d[0] + i128(t.v) * e[0];
    i128 ce = i128(t.q) * d[0] + i128(t.r) * e[0];
    md -= int64_t((m.inverse62 * uint64_t(cd) + uint64_t(md)) & uint64_t(M62));
    me -= int64_t((m.inverse62 * uint64_t(ce) + uint64_t(me)) & uint64_t(M62));
    cd += i128(m.limbs[0]) * md;
    ce += i128(m.limbs[0]) * me;
    cd >>= 62;
    ce >>= 62;
    for (int i = 1; i < 5; ++i) {
        cd += i128(t.u) * d[i] + i128(t.v) * e[i] + i128(m.limbs[i]) * md;
        ce += i128(t.q) * d[i] + i128(t.r) * e[i] + i128(m.limbs[i]) * me;
        d[i - 1] = int64_t(cd) & M62;
        e[i - 1] = int64_t(ce) & M62;
        cd >>= 62;
        ce >>= 62;
    }
    d[4] = int64_t(cd);
    e[4] = int64_t(ce);
}

void carry(int64_t a[5])
{
    for (int i = 0; i < 4; ++i) {
        a[i + 1] += a[i] >> 62;
        a[i] &= M62;
    }
}

ECC_HOT_CODE void addIfNegative(int64_t a[5], const Modulus& m)
{
    const int64_t negative = a[4] >> 63;
    for (int i = 0; i < 5; ++i)
        a[i] += m.limbs[i] & negative;
    carry(a);
}

// a in (-2m, m), negated when negate is all ones, into [0, m).
ECC_HOT_CODE void normalize(int64_t a[5], int64_t negate, const Modulus& m)
{
    addIfNegative(a, m);
    for (int i = 0; i < 5; ++i)
        a[i] = (a[i] ^ negate) - negate;
    carry(a);
    addIfNegative(a, m);
}

} // namespace

const Modulus FIELD_PRIME =
    modulus(0xFFFFFFFEFFFFFC2FULL, 0xFFFFFFFFFFFFFFFFULL, 0xFFFFFFFFFFFFFFFFULL, 0xFFFFFFFFFFFFFFFFULL);
const Modulus GROUP_ORDER =
    modulus(0xBFD25E8CD0364141ULL, 0xBAAEDCE6AF48A03BULL, 0xFFFFFFFFFFFFFFFEULL, 0xFFFFFFFFFFFFFFFFULL);

namespace {

// Batches of divsteps until g = 0, at most BATCHES of them; once g is 0 the
// steps left would keep f and d as they are, so stopping early is exact.
template<Matrix (*Steps)(int64_t&, uint64_t, uint64_t), bool EARLY>
ECC_HOT_CODE void inverse(uint64_t out[4], const uint64_t x[4], const Modulus& m)
{
    // Invariants: f = d x and g = e x (mod m), times a power of 2 that each
    // batch's division by 2^62 on both sides keeps equal.
    int64_t f[5], g[5], d[5] = {0, 0, 0, 0, 0}, e[5] = {1, 0, 0, 0, 0};
    for (int i = 0; i < 5; ++i)
        f[i] = m.limbs[i];
    toSigned62(g, x);
    int64_t delta2 = 1;
    for (int batch = 0; batch < BATCHES; ++batch) {
        const Matrix t = Steps(delta2, uint64_t(f[0]) | uint64_t(f[1]) << 62, uint64_t(g[0]) | uint64_t(g[1]) << 62);
        updateFG(f, g, t);
        updateDE(d, e, t, m);
        if (EARLY && (g[0] | g[1] | g[2] | g[3] | g[4]) == 0)
            break;
    }
    // Now g = 0 and f = +-1 (or f = m for x = 0, with d = 0): x^-1 = f d.
    normalize(d, f[4] >> 63, m);
    fromSigned62(out, d);
}

} // namespace

ECC_HOT_CODE void inverseModulo(uint64_t out[4], const uint64_t x[4], const Modulus& m)
{
    inverse<divsteps, false>(out, x, m);
}

void inverseModuloVar(uint64_t out[4], const uint64_t x[4], const Modulus& m)
{
    inverse<divstepsVar, true>(out, x, m);
}

} // namespace ecc
