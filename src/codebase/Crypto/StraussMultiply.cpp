#include "Crypto/StraussMultiply.h"
#include "Crypto/PrecomputedPoints.h"

#include <cstdlib>

namespace ecc {

namespace {

// Digit widths: odd multiples up to 15 a for the point given, up to
// 2047 G for the fixed points.
constexpr int WINDOW_A = 5;
constexpr int WINDOW_G = GENERATOR_WINDOW;
constexpr int TABLE_A = 1 << (WINDOW_A - 2);
// Digits for numbers below 2^128 (one more for the final carry).
constexpr int DIGITS = 129;

[[maybe_unused]] const bool generatorTablesMapped = touchPages(generatorMultiples, sizeof generatorMultiples) &&
    touchPages(generator128Multiples, sizeof generator128Multiples);

// The odd multiples P, 3P, ..., (2 TABLE_A - 1) P of a finite point, as
// affine points of an isomorphic curve, and the z that takes them back: the
// point (x, y) of the table is (x, y, z) in Jacobian coordinates on the
// curve. Sums of them stay on that curve, and the multiplication takes its
// result back once at its end, so that no inversion is spent on the table.
//
// They are summed on the isomorphic curve y^2 = x^3 + 7 Z^6, where 2P = (X,
// Y, Z) is the affine (X, Y) and P is (x Z^2, y Z^3): each sum is then a
// mixed addition. The sums' z differ; each is brought to the last one's by
// the ratios of their z, which the additions give.
FieldElement oddMultiplesVar(AffinePoint out[TABLE_A], const AffinePoint& p)
{
    JacobianPoint twice, sums[TABLE_A];
    FieldElement ratios[TABLE_A];
    sums[0].setAffine(p);
    twice.setDouble(sums[0]);
    AffinePoint step {twice.x, twice.y, 0};
    step.x.normalizeWeak();
    step.y.normalizeWeak();
    const FieldElement zz = square(twice.z);
    sums[0].x = product(p.x, zz);
    sums[0].y = product(p.y, product(zz, twice.z));
    // No sum here doubles or cancels: that would need P of an order below 15.
    for (int i = 1; i < TABLE_A; ++i)
        sums[i].setSumAffineVar(sums[i - 1], step, &ratios[i]);
    // scale = z_last / z_i, built from the last entry down.
    FieldElement scale = FieldElement::fromInt(1);
    for (int i = TABLE_A; i-- > 0;) {
        if (i < TABLE_A - 1)
            scale.setProduct(scale, ratios[i + 1]);
        const FieldElement scale2 = square(scale);
        out[i].x = product(sums[i].x, scale2);
        out[i].y = product(sums[i].y, product(scale2, scale));
        out[i].infinity = 0;
    }
    return product(sums[TABLE_A - 1].z, twice.z);
}

AffinePoint fromStored(const StoredPoint& stored)
{
    AffinePoint p;
    p.x.setWords(stored.x);
    p.y.setWords(stored.y);
    p.infinity = 0;
    return p;
}

// The width-w NAF of s below 2^128: digits zero or odd with absolute value
// below 2^(w - 1), any two non-zero digits at least w positions apart.
// Returns the number of digits up to the last non-zero one.
int wnafVar(int digits[DIGITS], const Scalar& s, int w)
{
    for (int i = 0; i < DIGITS; ++i)
        digits[i] = 0;
    int carry = 0, bit = 0, length = 0;
    while (bit < DIGITS) {
        if (int(s.bitsVar(bit, 1)) == carry) {
            ++bit;
            continue;
        }
        const int now = w < DIGITS - bit ? w : DIGITS - bit;
        int word = int(s.bitsVar(bit, now)) + carry;
        carry = (word >> (w - 1)) & 1;
        word -= carry << w;
        digits[bit] = word;
        bit += now;
        length = bit;
    }
    return length;
}

// One scalar in NAF digits with the table of odd multiples it acts on:
// computed for the point given, precomputed for the generator.
struct Term {
    int digits[DIGITS];
    int length;
    const AffinePoint* table;
    const StoredPoint* stored;
};

// The sum runs on the isomorphic curve of the table of the point given,
// whose z is tableZ: its entries are added as they are, the generator's
// scaled into it.
void addDigitVar(JacobianPoint& r, const Term& term, int i, const FieldElement& tableZ)
{
    const int digit = term.digits[i];
    if (digit == 0)
        return;
    const int index = (std::abs(digit) - 1) / 2;
    const AffinePoint entry = term.table ? term.table[index] : fromStored(term.stored[index]);
    AffinePoint p = entry;
    if (digit < 0)
        p.setNegation(entry);
    if (term.table)
        r.setSumAffineVar(r, p);
    else
        r.setSumScaledAffineVar(r, p, tableZ);
}

// A half of at most 128 bits in absolute value: digits of |k|, negated when
// k stands for a negative number.
void setTerm(Term& term, Scalar k, int w, const AffinePoint* table, const StoredPoint* stored = nullptr)
{
    const bool negative = k.isHigh();
    if (negative)
        k.setNegation(k);
    term.length = wnafVar(term.digits, k, w);
    if (negative)
        for (int i = 0; i < term.length; ++i)
            term.digits[i] = -term.digits[i];
    term.table = table;
    term.stored = stored;
}

} // namespace

JacobianPoint multiplyVar(const AffinePoint& a, const Scalar& na, const Scalar& ng)
{
    AffinePoint multiples[TABLE_A], lambdaMultiples[TABLE_A];
    const FieldElement tableZ = oddMultiplesVar(multiples, a);
    for (int i = 0; i < TABLE_A; ++i)
        lambdaMultiples[i].setLambdaMultiple(multiples[i]);

    Scalar k1, k2;
    na.splitLambdaVar(k1, k2);
    Term terms[4];
    setTerm(terms[0], k1, WINDOW_A, multiples);
    setTerm(terms[1], k2, WINDOW_A, lambdaMultiples);
    const Scalar low {{ng.d[0], ng.d[1], 0, 0}}, high {{ng.d[2], ng.d[3], 0, 0}};
    setTerm(terms[2], low, WINDOW_G, nullptr, generatorMultiples);
    setTerm(terms[3], high, WINDOW_G, nullptr, generator128Multiples);

    int length = 0;
    for (const Term& t : terms)
        length = t.length > length ? t.length : length;
    JacobianPoint r = JacobianPoint::pointAtInfinity();
    for (int i = length - 1; i >= 0; --i) {
        if (!r.infinity)
            r.setDouble(r);
        for (const Term& t : terms)
            addDigitVar(r, t, i, tableZ);
    }
    if (!r.infinity)
        r.z.setProduct(r.z, tableZ);
    return r;
}

} // namespace ecc
