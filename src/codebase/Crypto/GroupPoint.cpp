#include "Crypto/GroupPoint.h"

#include "Crypto/HotCode.h"
#include "Crypto/Verify.h"

namespace ecc {

namespace {

// The generator (SEC 2) and a cube root of 1 modulo p, as 52-bit limbs,
// constant-initialized: no first call pays for building them.
constexpr AffinePoint GENERATOR {
    {{0x2815B16F81798ULL, 0xDB2DCE28D959FULL, 0xE870B07029BFCULL, 0xBBAC55A06295CULL, 0x79BE667EF9DCULL}},
    {{0x7D08FFB10D4B8ULL, 0x48A68554199C4ULL, 0xE1108A8FD17B4ULL, 0xC4655DA4FBFC0ULL, 0x483ADA7726A3ULL}}, 0};
constexpr FieldElement BETA {
    {0x96C28719501EEULL, 0x7512F58995C13ULL, 0xC3434E99CF049ULL, 0x7106E64479EAULL, 0x7AE96A2B657CULL}};

// x^3 + 7 for x of magnitude 1 or 2.
FieldElement curveRight(const FieldElement& x)
{
    FieldElement r = product(square(x), x);
    r.add(FieldElement::fromInt(7));
    return r;
}

// The bound on Jacobian coordinates between operations.
[[maybe_unused]] bool withinBounds(const JacobianPoint& a)
{
    return a.x.hasMagnitude(3) & a.y.hasMagnitude(3) & a.z.hasMagnitude(2);
}

FieldElement negated(const FieldElement& a, uint32_t magnitude)
{
    FieldElement r;
    r.setNegation(a, magnitude);
    return r;
}

} // namespace

ECC_HOT_CODE AffinePoint AffinePoint::generator()
{
    return GENERATOR;
}

bool AffinePoint::setBytesVar(const unsigned char* xy)
{
    infinity = 0;
    if (!x.setBytes(xy) || !y.setBytes(xy + 32))
        return false;
    FieldElement difference;
    difference.setSquare(y);
    difference.add(negated(curveRight(x), 1));
    return difference.normalizesToZero();
}

ECC_HOT_CODE void AffinePoint::getBytes(unsigned char* xy)
{
    VERIFY_CHECK(infinity == 0);
    x.normalize();
    y.normalize();
    x.getBytes(xy);
    y.getBytes(xy + 32);
}

ECC_HOT_CODE void AffinePoint::setNegation(const AffinePoint& a)
{
    x = a.x;
    y.setNegation(a.y, 2);
    y.normalizeWeak();
    infinity = a.infinity;
}

void AffinePoint::setLambdaMultiple(const AffinePoint& a)
{
    x = product(a.x, BETA);
    y = a.y;
    infinity = a.infinity;
}

ECC_HOT_CODE JacobianPoint JacobianPoint::pointAtInfinity()
{
    JacobianPoint r {};
    r.infinity = 1;
    return r;
}

void JacobianPoint::setAffine(const AffinePoint& a)
{
    x = a.x;
    y = a.y;
    z = FieldElement::fromInt(1);
    infinity = a.infinity;
}

ECC_HOT_CODE void JacobianPoint::setDouble(const JacobianPoint& a)
{
    // With L = 3/2 X^2, S = Y^2 and T = -X S: X3 = L^2 + 2T,
    // Y3 = -(L (X3 + T) + S^2), Z3 = Y Z, 3M + 4S. It is the usual Jacobian
    // doubling with Z3 = 2 Y Z scaled down by 2, which halving L pays for.
    // No point of order 2 exists, so the doubled point is infinity only
    // when a is.
    VERIFY_CHECK(withinBounds(a));
    FieldElement l, s, t, x3, y3;
    z.setProduct(a.z, a.y);
    s.setSquare(a.y);
    l.setSquare(a.x);
    l.mulInt(3);
    l.half();
    t.setNegation(s, 1);
    t.setProduct(t, a.x);
    x3.setSquare(l);
    x3.add(t);
    x3.add(t);
    s.setSquare(s);
    t.add(x3);
    y3.setProduct(t, l);
    y3.add(s);
    y3.setNegation(y3, 2);
    x = x3;
    y = y3;
    infinity = a.infinity;
}

ECC_HOT_CODE void JacobianPoint::setSumAffine(const JacobianPoint& a, const AffinePoint& b)
{
    // The unified formula of Brier and Joye, with a = (U1, S1) scaled by Z1
    // and b = (U2, S2):
    //   lambda = (x1^2 + x1 x2 + x2^2) / (y1 + y2) = R / (M Z1),
    //   T = U1 + U2, M = S1 + S2, R = T^2 - U1 U2,
    //   X3 = R^2 - T M^2, Z3 = M Z1, 2 Y3 = -(R (2 X3 - T M^2) + M^4).
    // It covers doubling too. Where y1 = -y2 but x1 != x2 (x1 = beta x2)
    // it reads 0/0, and there the chord slope (S1 - S2) / (U1 - U2) is taken
    // instead, whose numerator is then 2 S1; with it M = 0 turns M^4 into 0.
    // For a = -b, M = 0 and R != 0, which yields Z3 = 0, infinity.
    VERIFY_CHECK((b.infinity == 0) & withinBounds(a) & b.x.hasMagnitude(2) & b.y.hasMagnitude(2));
    FieldElement zz, u1, u2, s1, s2;
    zz.setSquare(a.z);
    u1 = a.x;
    u1.normalizeWeak();
    u2.setProduct(b.x, zz);
    s1 = a.y;
    s1.normalizeWeak();
    s2.setProduct(b.y, zz);
    s2.setProduct(s2, a.z);

    FieldElement t = u1, m = s1, rr, mAlt, tt;
    t.add(u2);
    m.add(s2);
    rr.setSquare(t);
    mAlt.setNegation(u2, 1);
    tt.setProduct(u1, mAlt);
    rr.add(tt);

    const uint64_t degenerate = m.normalizesToZero() & rr.normalizesToZero();
    FieldElement rrAlt = s1;
    rrAlt.mulInt(2);
    mAlt.add(u1);
    rrAlt.cmov(rr, degenerate ^ 1);
    mAlt.cmov(m, degenerate ^ 1);

    FieldElement n, q;
    n.setSquare(mAlt);
    q.setNegation(t, 2);
    q.setProduct(q, n);
    n.setSquare(n);
    n.cmov(m, degenerate);

    FieldElement x3, y3, z3;
    x3.setSquare(rrAlt);
    z3.setProduct(a.z, mAlt);
    const uint64_t resultInfinity = z3.normalizesToZero() & (a.infinity ^ 1);
    x3.add(q);
    t = x3;
    t.mulInt(2);
    t.add(q);
    t.setProduct(t, rrAlt);
    t.add(n);
    y3.setNegation(t, 3);
    y3.half();
    y3.normalizeWeak();

    x3.cmov(b.x, a.infinity);
    y3.cmov(b.y, a.infinity);
    z3.cmov(FieldElement::fromInt(1), a.infinity);
    x = x3;
    y = y3;
    z = z3;
    infinity = resultInfinity;
}

namespace {

// The sum of a and a point of the same x, when h (the difference of their
// x) is zero: a doubled when i (that of their y) is zero too, else infinity.
// False, with r untouched, when h is not zero.
bool sameXSum(JacobianPoint& r, const JacobianPoint& a, const FieldElement& h, const FieldElement& i)
{
    if (!h.normalizesToZero())
        return false;
    if (i.normalizesToZero())
        r.setDouble(a);
    else
        r = JacobianPoint::pointAtInfinity();
    return true;
}

// The addition of distinct points once H = U2 - U1, I = S2 - S1 and
// Z1 Z2 are known: X3 = I^2 - H^3 - 2 U1 H^2,
// Y3 = I (U1 H^2 - X3) - S1 H^3, Z3 = Z1 Z2 H.
void finishSum(JacobianPoint& r, const FieldElement& u1, const FieldElement& s1, const FieldElement& h,
    const FieldElement& i, const FieldElement& zProduct)
{
    FieldElement hh, hhh, v, x3, y3, t;
    r.z.setProduct(zProduct, h);
    hh.setSquare(h);
    hhh.setProduct(h, hh);
    v.setProduct(u1, hh);
    x3.setSquare(i);
    x3.add(negated(hhh, 1));
    t = negated(v, 1);
    t.mulInt(2);
    x3.add(t);
    x3.normalizeWeak();
    y3 = v;
    y3.add(negated(x3, 1));
    y3.setProduct(y3, i);
    t.setProduct(s1, hhh);
    y3.add(negated(t, 1));
    r.x = x3;
    r.y = y3;
    r.infinity = 0;
}

} // namespace

void JacobianPoint::setSumAffineVar(const JacobianPoint& a, const AffinePoint& b, FieldElement* zRatio)
{
    if (a.infinity) {
        setAffine(b);
        return;
    }
    if (b.infinity) {
        *this = a;
        return;
    }
    // U1 and S1 are a's x and y as they are, at magnitude 3: H and I come
    // out at 5, within what the products take.
    const FieldElement u1 = a.x, s1 = a.y;
    FieldElement zz, u2, s2;
    zz.setSquare(a.z);
    u2.setProduct(b.x, zz);
    s2.setProduct(b.y, zz);
    s2.setProduct(s2, a.z);
    FieldElement h = negated(u1, 3), i = negated(s1, 3);
    h.add(u2);
    i.add(s2);
    if (sameXSum(*this, a, h, i))
        return;
    if (zRatio)
        *zRatio = h;
    const FieldElement z1 = a.z;
    finishSum(*this, u1, s1, h, i, z1);
}

void JacobianPoint::setSumScaledAffineVar(const JacobianPoint& a, const AffinePoint& b, const FieldElement& bzinv)
{
    if (b.infinity) {
        *this = a;
        return;
    }
    if (a.infinity) {
        const FieldElement zz = square(bzinv);
        x = product(b.x, zz);
        y = product(b.y, product(zz, bzinv));
        z = FieldElement::fromInt(1);
        infinity = 0;
        return;
    }
    // Multiplying the z of both sides by bzinv makes b affine: the sum's x
    // and y are those of (a.x, a.y, a.z bzinv) + (b.x, b.y, 1), its z that
    // sum's divided by bzinv, a.z H.
    const FieldElement u1 = a.x, s1 = a.y;
    const FieldElement az = product(a.z, bzinv);
    FieldElement zz, u2, s2;
    zz.setSquare(az);
    u2.setProduct(b.x, zz);
    s2.setProduct(b.y, zz);
    s2.setProduct(s2, az);
    FieldElement h = negated(u1, 3), i = negated(s1, 3);
    h.add(u2);
    i.add(s2);
    if (sameXSum(*this, a, h, i))
        return;
    const FieldElement z1 = a.z;
    finishSum(*this, u1, s1, h, i, z1);
}

void JacobianPoint::setSumVar(const JacobianPoint& a, const JacobianPoint& b)
{
    if (a.infinity) {
        *this = b;
        return;
    }
    if (b.infinity) {
        *this = a;
        return;
    }
    FieldElement z1z1, z2z2, u1, u2, s1, s2;
    z1z1.setSquare(a.z);
    z2z2.setSquare(b.z);
    u1.setProduct(a.x, z2z2);
    u2.setProduct(b.x, z1z1);
    s1.setProduct(a.y, b.z);
    s1.setProduct(s1, z2z2);
    s2.setProduct(b.y, a.z);
    s2.setProduct(s2, z1z1);
    FieldElement h = negated(u1, 1), i = negated(s1, 1);
    h.add(u2);
    i.add(s2);
    if (sameXSum(*this, a, h, i))
        return;
    FieldElement zProduct;
    zProduct.setProduct(a.z, b.z);
    finishSum(*this, u1, s1, h, i, zProduct);
}

namespace {

ECC_HOT_CODE AffinePoint scaledByInverse(const JacobianPoint& a, const FieldElement& zi)
{
    const FieldElement zi2 = square(zi), zi3 = product(zi2, zi);
    AffinePoint r;
    r.x = product(a.x, zi2);
    r.y = product(a.y, zi3);
    r.x.normalize();
    r.y.normalize();
    r.infinity = a.infinity;
    return r;
}

} // namespace

ECC_HOT_CODE AffinePoint toAffine(const JacobianPoint& a)
{
    FieldElement zi;
    zi.setInverse(a.z);
    return scaledByInverse(a, zi);
}

AffinePoint toAffineVar(const JacobianPoint& a)
{
    FieldElement zi;
    zi.setInverseVar(a.z);
    return scaledByInverse(a, zi);
}

void toAffineBatchVar(AffinePoint* out, const JacobianPoint* in, size_t count)
{
    if (count == 0)
        return;
    for (size_t i = 0; i < count; ++i)
        VERIFY_CHECK(in[i].infinity == 0);
    // Montgomery's trick: out[i].x first holds z0 z1 ... zi.
    out[0].x = in[0].z;
    for (size_t i = 1; i < count; ++i)
        out[i].x = product(out[i - 1].x, in[i].z);
    FieldElement inverse;
    inverse.setInverseVar(out[count - 1].x);
    for (size_t i = count; i-- > 0;) {
        FieldElement zi = inverse;
        if (i > 0) {
            zi = product(inverse, out[i - 1].x);
            inverse = product(inverse, in[i].z);
        }
        out[i] = scaledByInverse(in[i], zi);
    }
}

} // namespace ecc
