#include "FieldElement.h"

namespace ecc {

namespace {

using u128 = unsigned __int128;

constexpr uint64_t M52 = 0xFFFFFFFFFFFFFULL;
constexpr uint64_t M48 = 0xFFFFFFFFFFFFULL;
// 2^256 = 0x1000003D1 (mod p); 2^260 = R (mod p).
constexpr uint64_t FOLD = 0x1000003D1ULL;
constexpr uint64_t R = 0x1000003D10ULL;
// The limbs of p.
constexpr uint64_t P0 = 0xFFFFEFFFFFC2FULL;

// Carries the limbs and folds bit 256 and above once.
void carry(uint64_t t[5]) {
    t[0] += (t[4] >> 48) * FOLD;
    t[4] &= M48;
    for (int i = 0; i < 4; ++i) {
        t[i + 1] += t[i] >> 52;
        t[i] &= M52;
    }
}

}  // namespace

FieldElement FieldElement::fromInt(uint32_t value) {
    return FieldElement{{value, 0, 0, 0, 0}};
}

void FieldElement::setWords(const uint64_t w[4]) {
    n[0] = w[0] & M52;
    n[1] = (w[0] >> 52 | w[1] << 12) & M52;
    n[2] = (w[1] >> 40 | w[2] << 24) & M52;
    n[3] = (w[2] >> 28 | w[3] << 36) & M52;
    n[4] = w[3] >> 16;
}

void FieldElement::getWords(uint64_t w[4]) const {
    w[0] = n[0] | n[1] << 52;
    w[1] = n[1] >> 12 | n[2] << 40;
    w[2] = n[2] >> 24 | n[3] << 28;
    w[3] = n[3] >> 36 | n[4] << 16;
}

bool FieldElement::setBytes(const unsigned char* b) {
    uint64_t w[4];
    for (int i = 0; i < 4; ++i) {
        w[i] = 0;
        for (int j = 0; j < 8; ++j) w[i] = (w[i] << 8) | b[(3 - i) * 8 + j];
    }
    setWords(w);
    const bool below = !((n[4] == M48) & ((n[3] & n[2] & n[1]) == M52) & (n[0] >= P0));
    normalize();
    return below;
}

void FieldElement::getBytes(unsigned char* b) const {
    uint64_t w[4];
    getWords(w);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 8; ++j) b[(3 - i) * 8 + j] = uint8_t(w[i] >> (56 - 8 * j));
}

void FieldElement::normalizeWeak() {
    carry(n);
}

void FieldElement::normalize() {
    carry(n);
    // The value is now below 2^256 + 2^52; one subtraction of p, done as
    // adding 2^256 - p and dropping bit 256, brings it below p.
    const uint64_t over = (n[4] >> 48) |
        ((n[4] == M48) & ((n[3] & n[2] & n[1]) == M52) & (n[0] >= P0));
    n[0] += over * FOLD;
    for (int i = 0; i < 4; ++i) {
        n[i + 1] += n[i] >> 52;
        n[i] &= M52;
    }
    n[4] &= M48;
}

uint64_t FieldElement::normalizesToZero() const {
    uint64_t t[5] = {n[0], n[1], n[2], n[3], n[4]};
    carry(t);
    // Below 2^256 + 2^52 after one fold, so zero modulo p means 0 or p.
    const uint64_t zero = t[0] | t[1] | t[2] | t[3] | t[4];
    const uint64_t isP = (t[0] ^ P0) | (t[1] ^ M52) | (t[2] ^ M52) | (t[3] ^ M52) | (t[4] ^ M48);
    return uint64_t(zero == 0) | uint64_t(isP == 0);
}

bool FieldElement::equalVar(const FieldElement& other) const {
    for (int i = 0; i < 5; ++i)
        if (n[i] != other.n[i]) return false;
    return true;
}

void FieldElement::setNegation(const FieldElement& a, uint32_t m) {
    const uint64_t k = 2 * uint64_t(m + 1);
    n[0] = k * P0 - a.n[0];
    n[1] = k * M52 - a.n[1];
    n[2] = k * M52 - a.n[2];
    n[3] = k * M52 - a.n[3];
    n[4] = k * M48 - a.n[4];
}

void FieldElement::half() {
    // An odd representative becomes even by adding p; then shift right.
    const uint64_t mask = 0 - (n[0] & 1);
    n[0] += P0 & mask;
    n[1] += M52 & mask;
    n[2] += M52 & mask;
    n[3] += M52 & mask;
    n[4] += M48 & mask;
    for (int i = 0; i < 4; ++i) n[i] = (n[i] >> 1) + ((n[i + 1] & 1) << 51);
    n[4] >>= 1;
}

// Both products below fold columns 5 to 8 of the schoolbook product onto
// columns 0 to 3 with 2^260 = R (mod p) while the columns are formed, so
// that no intermediate exceeds 128 bits: column 8 joins column 3 (its part
// above 2^64 joins column 4 as R << 12), column 5 and the bits of column 4
// above 2^256 join column 0 through 2^256 = FOLD, column 6 joins column 1
// and column 7 joins column 2 (its part above 2^64 joins column 3).
// Factors of magnitude 8 keep every column below 2^115.

void FieldElement::setProduct(const FieldElement& x, const FieldElement& y) {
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

void FieldElement::setSquare(const FieldElement& x) {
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

namespace {

FieldElement squaredTimes(FieldElement x, int count, const FieldElement& factor) {
    for (int i = 0; i < count; ++i) x.setSquare(x);
    FieldElement r;
    r.setProduct(x, factor);
    return r;
}

// a^(2^223 - 1) and a^(2^22 - 1) and a^3: the long runs of one bits that
// both p - 2 and (p + 1) / 4 begin with.
struct OnesPowers {
    FieldElement x2, x22, x223;
};

OnesPowers onesPowers(const FieldElement& a) {
    OnesPowers o;
    o.x2 = squaredTimes(a, 1, a);
    const FieldElement x3 = squaredTimes(o.x2, 1, a);
    const FieldElement x6 = squaredTimes(x3, 3, x3);
    const FieldElement x9 = squaredTimes(x6, 3, x3);
    const FieldElement x11 = squaredTimes(x9, 2, o.x2);
    o.x22 = squaredTimes(x11, 11, x11);
    const FieldElement x44 = squaredTimes(o.x22, 22, o.x22);
    const FieldElement x88 = squaredTimes(x44, 44, x44);
    const FieldElement x176 = squaredTimes(x88, 88, x88);
    const FieldElement x220 = squaredTimes(x176, 44, x44);
    o.x223 = squaredTimes(x220, 3, x3);
    return o;
}

}  // namespace

void FieldElement::setInverse(const FieldElement& a) {
    // p - 2 = 2^256 - 2^32 - 979: 223 ones, a zero, 22 ones, then 0000101101.
    const OnesPowers o = onesPowers(a);
    FieldElement t = squaredTimes(o.x223, 23, o.x22);
    t = squaredTimes(t, 5, a);
    t = squaredTimes(t, 3, o.x2);
    *this = squaredTimes(t, 2, a);
}

bool FieldElement::setSquareRoot(const FieldElement& a) {
    // p = 3 (mod 4), so a^((p + 1) / 4) is a root whenever one exists.
    // (p + 1) / 4 = 2^254 - 2^30 - 244: 223 ones, a zero, 22 ones, 00001100.
    const OnesPowers o = onesPowers(a);
    FieldElement t = squaredTimes(o.x223, 23, o.x22);
    t = squaredTimes(t, 6, o.x2);
    t.setSquare(t);
    t.setSquare(t);
    *this = t;
    normalize();
    FieldElement difference, negated;
    difference.setSquare(*this);
    negated.setNegation(a, 1);
    difference.add(negated);
    return difference.normalizesToZero();
}

}  // namespace ecc
