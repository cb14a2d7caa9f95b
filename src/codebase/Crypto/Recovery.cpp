#include "Crypto/uECC.h"

#include "Crypto/StraussMultiply.h"

#include <cstring>

namespace {

using namespace ecc;

// p - n: a candidate x of r + n exists only for r below it.
// clang-format off
const uint8_t P_MINUS_N[32] = {
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01,
    0x45, 0x51, 0x23, 0x19, 0x50, 0xB7, 0x5F, 0xC4, 0x40, 0x2D, 0xA1, 0x72, 0x2F, 0xC9, 0xBA, 0xEE,
};
// clang-format on
// clang-format off
const uint8_t ORDER[32] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE,
    0xBA, 0xAE, 0xDC, 0xE6, 0xAF, 0x48, 0xA0, 0x3B, 0xBF, 0xD2, 0x5E, 0x8C, 0xD0, 0x36, 0x41, 0x41,
};
// clang-format on

// Whether the Jacobian point's affine x equals x, given its z^2.
bool xEqualsVar(const JacobianPoint& point, FieldElement x, const FieldElement& zz)
{
    x = product(x, zz);
    x.normalize();
    FieldElement px = point.x;
    px.normalize();
    return px.equalVar(x);
}

} // namespace

int checkSignature(const uint8_t public_key[64], const uint8_t digest[32], const uint8_t signature[64])
{
    // Candidate i recovers Q_i = r^-1 (s R_i - e G), where R_i has x = r
    // (i < 2) or r + n (i >= 2) and y even for even i. Q_i = P exactly when
    // R_i = s^-1 (e G + r P), so one multiplication gives the single point R
    // that all candidates are compared with.
    Scalar r, s, e;
    if (r.setBytes(signature) | r.isZero() | s.setBytes(signature + 32) | s.isZero())
        return -1;
    AffinePoint p;
    if (!p.setBytesVar(public_key))
        return -1;
    e.setBytes(digest);

    Scalar w, u1, u2;
    w.setInverseVar(s);
    u1.setProduct(e, w);
    u2.setProduct(r, w);
    const JacobianPoint point = multiplyVar(p, u2, u1);
    if (point.infinity)
        return -1;

    FieldElement zz, x;
    zz.setSquare(point.z);
    x.setBytes(signature);
    int id;
    if (xEqualsVar(point, x, zz)) {
        id = 0;
    } else {
        if (std::memcmp(signature, P_MINUS_N, 32) >= 0)
            return -1;
        FieldElement order;
        order.setBytes(ORDER);
        x.add(order);
        x.normalize();
        if (!xEqualsVar(point, x, zz))
            return -1;
        id = 2;
    }
    return id + int(toAffineVar(point).y.isOdd());
}
