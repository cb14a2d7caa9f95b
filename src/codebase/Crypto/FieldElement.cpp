/*
 * Converts field elements between big-endian bytes, 64-bit words and 52-bit limbs, reduces them
 * fully, and computes inverses and square roots. Bytes pass through the word form in both
 * directions, and so do inverses, because inverseModulo works on words. Leaving the limb form
 * needs a normalized element, so the inverses normalize a copy first.
 */
#include "Crypto/FieldElement.h"

#include "Crypto/HotCode.h"
#include "Crypto/ModularInverse.h"
#include "Crypto/Util.h"

namespace ecc {

using namespace field_detail;

ECC_HOT_CODE FieldElement FieldElement::fromInt(uint32_t value)
{
    return FieldElement {{value, 0, 0, 0, 0}};
}

[[gnu::noinline]] ECC_HOT_CODE FieldElement product(const FieldElement& a, const FieldElement& b)
{
    FieldElement r;
    r.setProduct(a, b);
    return r;
}

[[gnu::noinline]] ECC_HOT_CODE FieldElement square(const FieldElement& a)
{
    FieldElement r;
    r.setSquare(a);
    return r;
}

// Limb i starts at bit 52i, so limb 1 joins the top 12 bits of w[0] to the low 40 of w[1]. Nothing
// is reduced: a number from p up to 2^256 - 1 stays as it is.
ECC_HOT_CODE void FieldElement::setWords(const uint64_t w[4])
{
    n[0] = w[0] & M52;
    n[1] = (w[0] >> 52 | w[1] << 12) & M52;
    n[2] = (w[1] >> 40 | w[2] << 24) & M52;
    n[3] = (w[2] >> 28 | w[3] << 36) & M52;
    n[4] = w[3] >> 16;
}

void FieldElement::getWords(uint64_t w[4]) const
{
    // The limbs are joined by OR, so a bit beyond a limb's width would corrupt its neighbour.
    VERIFY_CHECK(isNormalized());
    w[0] = n[0] | n[1] << 52;
    w[1] = n[1] >> 12 | n[2] << 40;
    w[2] = n[2] >> 24 | n[3] << 28;
    w[3] = n[3] >> 36 | n[4] << 16;
}

bool FieldElement::setBytes(const unsigned char* b)
{
    uint64_t w[4];
    loadBe256(w, b);
    setWords(w);
    // Must come before normalize, which erases the difference. For p itself the test gives false
    // and the element becomes 0.
    const bool below = !((n[4] == M48) & ((n[3] & n[2] & n[1]) == M52) & (n[0] >= P0));
    normalize();
    return below;
}

ECC_HOT_CODE void FieldElement::getBytes(unsigned char* b) const
{
    uint64_t w[4];
    getWords(w);
    storeBe256(b, w);
}

ECC_HOT_CODE void FieldElement::normalize()
{
    carry(n);
    // The value is now below 2^256 + 2^52; one subtraction of p, done as
    // adding 2^256 - p and dropping bit 256, brings it below p.
    const uint64_t over = (n[4] >> 48) | ((n[4] == M48) & ((n[3] & n[2] & n[1]) == M52) & (n[0] >= P0));
    // over is 0 or 1, as a set bit 48 rules out n[4] == M48. For the value p, P0 + FOLD is exactly
    // 2^52, so the carry runs through all limbs and leaves 0.
    n[0] += over * FOLD;
    for (int i = 0; i < 4; ++i) {
        n[i + 1] += n[i] >> 52;
        n[i] &= M52;
    }
    n[4] &= M48;
}

bool FieldElement::equalVar(const FieldElement& other) const
{
    VERIFY_CHECK(isNormalized() & other.isNormalized());
    // Comparing limbs works only because a normalized element has a single representation. The
    // loop stops at the first difference, so its time depends on the values.
    for (int i = 0; i < 5; ++i)
        if (n[i] != other.n[i])
            return false;
    return true;
}

namespace {

// x^(2^count) * factor, which appends count zero bits to the exponent and adds that of factor:
// with a^7, 3 and a^7 it gives a^(56 + 7) = a^63.
FieldElement squaredTimes(FieldElement x, int count, const FieldElement& factor)
{
    for (int i = 0; i < count; ++i)
        x.setSquare(x);
    FieldElement r;
    r.setProduct(x, factor);
    return r;
}

// a^(2^223 - 1) and a^(2^22 - 1) and a^3: the long runs of one bits that
// (p + 1) / 4 begins with.
struct OnesPowers {
    FieldElement x2, x22, x223;
};

OnesPowers onesPowers(const FieldElement& a)
{
    // Each xk is a^(2^k - 1), an exponent of k ones; joining runs of i and j ones takes j
    // squarings and one product.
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

} // namespace

ECC_HOT_CODE void FieldElement::setInverse(const FieldElement& a)
{
    FieldElement t = a;
    t.normalize();
    uint64_t w[4];
    t.getWords(w);
    inverseModulo(w, w, FIELD_PRIME);
    setWords(w);
}

void FieldElement::setInverseVar(const FieldElement& a)
{
    FieldElement t = a;
    t.normalize();
    uint64_t w[4];
    t.getWords(w);
    inverseModuloVar(w, w, FIELD_PRIME);
    setWords(w);
}

bool FieldElement::setSquareRoot(const FieldElement& a)
{
    // p = 3 (mod 4), so a^((p + 1) / 4) is a root whenever one exists.
    // (p + 1) / 4 = 2^254 - 2^30 - 244: 223 ones, a zero, 22 ones, 00001100.
    VERIFY_CHECK(a.hasMagnitude(1));
    const OnesPowers o = onesPowers(a);
    // The shift by 23 appends the zero and the 22 ones, the shift by 6 appends 000011, and two
    // squarings append 00: 223 + 23 + 6 + 2 = 254 bits.
    FieldElement t = squaredTimes(o.x223, 23, o.x22);
    t = squaredTimes(t, 6, o.x2);
    t.setSquare(t);
    t.setSquare(t);
    *this = t;
    normalize();
    // The power exists for every a, so only squaring it shows whether it is a root. Since a is
    // read again here, after the result was stored, it must not be this same element.
    FieldElement difference, negated;
    difference.setSquare(*this);
    negated.setNegation(a, 1);
    difference.add(negated);
    return difference.normalizesToZero();
}

} // namespace ecc
