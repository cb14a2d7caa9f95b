/*
 * Turns private keys into 64-byte public keys, x then y, singly or in batches that share a field
 * inversion, and converts between that form and the 33-byte compressed one. Whether a key is valid
 * is made public before the code branches on it; the scalar itself is wiped on either path.
 */
#include "Crypto/uECC.h"

#include "Crypto/Cleanse.h"
#include "Crypto/Declassify.h"
#include "Crypto/GeneratorMultiply.h"
#include "Crypto/HotCode.h"

#include <algorithm>
#include <cstring>

using namespace ecc;

// Returns 1 with the key written, or 0 with public_key left untouched, so a caller must look at
// the result before reading it.
ECC_HOT_CODE int uECC_compute_public_key(const uint8_t private_key[32], uint8_t public_key[64])
{
    Scalar d;
    uint64_t valid = (d.setBytes(private_key) | d.isZero()) ^ 1;
    declassify(&valid, sizeof valid);
    if (!valid) {
        memory_cleanse(&d, sizeof d);
        return 0;
    }
    AffinePoint q = toAffine(multiplyGenerator(d));
    memory_cleanse(&d, sizeof d);
    q.getBytes(public_key);
    // The key derived from the secret is what the world is shown.
    declassify(public_key, 64);
    return 1;
}

namespace {

// Keys derived side by side: one inversion serves them all, three products
// a key stand in for each one's own.
constexpr size_t BATCH = 16;

// Needs count of at most BATCH. Valid keys are packed at the front of points, and owner leads back
// to their inputs: if key 1 of 3 is invalid, owner is {0, 2} and n is 2. An invalid key's output
// is not written; a zero z from it would spoil the shared product for all.
void computeBatch(const uint8_t (*private_keys)[32], uint8_t (*public_keys)[64], int* valid, size_t count)
{
    JacobianPoint points[BATCH];
    // prefix[k] = the product of the z of points 0 to k.
    FieldElement prefix[BATCH];
    size_t owner[BATCH];
    size_t n = 0;
    for (size_t i = 0; i < count; ++i) {
        Scalar d;
        uint64_t ok = (d.setBytes(private_keys[i]) | d.isZero()) ^ 1;
        declassify(&ok, sizeof ok);
        valid[i] = int(ok);
        if (ok) {
            points[n] = multiplyGenerator(d);
            prefix[n] = n ? product(prefix[n - 1], points[n].z) : points[n].z;
            owner[n++] = i;
        }
        memory_cleanse(&d, sizeof d);
    }
    FieldElement inverse, zi;
    if (n)
        inverse.setInverse(prefix[n - 1]);
    // Unwinds the product from the end. With three points, inverse starts as 1/(z0 z1 z2); times
    // prefix[1] it gives 1/z2, and times z2 it becomes 1/(z0 z1) for the next round. At k = 0 it
    // already is 1/z0.
    for (size_t k = n; k-- > 0;) {
        zi = inverse;
        if (k) {
            zi = product(inverse, prefix[k - 1]);
            inverse = product(inverse, points[k].z);
        }
        // Jacobian to affine: x / z^2 and y / z^3.
        FieldElement zi2 = square(zi);
        AffinePoint q;
        q.x = product(points[k].x, zi2);
        q.y = product(points[k].y, product(zi2, zi));
        q.x.normalize();
        q.y.normalize();
        q.infinity = 0;
        q.getBytes(public_keys[owner[k]]);
        // The keys derived from the secrets are what the world is shown.
        declassify(public_keys[owner[k]], 64);
        memory_cleanse(&q, sizeof q);
        memory_cleanse(&zi2, sizeof zi2);
    }
    memory_cleanse(points, sizeof points);
    memory_cleanse(prefix, sizeof prefix);
    memory_cleanse(&inverse, sizeof inverse);
    memory_cleanse(&zi, sizeof zi);
}

} // namespace

void uECC_compute_public_keys(const uint8_t (*private_keys)[32], uint8_t (*public_keys)[64], int* valid, size_t count)
{
    // 40 keys go as 16, 16 and 8.
    for (size_t start = 0; start < count; start += BATCH) {
        const size_t size = std::min(BATCH, count - start);
        computeBatch(private_keys + start, public_keys + start, valid + start, size);
    }
}

void uECC_compress(const uint8_t public_key[64], uint8_t compressed[33])
{
    // Byte 63 is the lowest of the big-endian y, so the prefix is 2 for an even y and 3 for an odd
    // one.
    compressed[0] = uint8_t(2 + (public_key[63] & 1));
    std::memcpy(compressed + 1, public_key, 32);
}

// The input must already be known to encode a point, as uECC_valid_compressed_var tells: no
// failure is reported here.
void uECC_decompress(const uint8_t compressed[33], uint8_t public_key[64])
{
    FieldElement x, c, y;
    x.setBytes(compressed + 1);
    c.setSquare(x);
    c.setProduct(c, x);
    c.add(FieldElement::fromInt(7));
    c.normalizeWeak();
    y.setSquareRoot(c);
    // p is odd, so y and p - y differ in parity and exactly one matches the prefix.
    if (y.isOdd() != bool(compressed[0] & 1)) {
        y.setNegation(y, 1);
        y.normalize();
    }
    std::memcpy(public_key, compressed + 1, 32);
    y.getBytes(public_key + 32);
}

int uECC_valid_compressed_var(const uint8_t compressed[33])
{
    if (compressed[0] != 2 && compressed[0] != 3)
        return 0;
    FieldElement x, c, y;
    if (!x.setBytes(compressed + 1))
        return 0;
    c.setSquare(x);
    c.setProduct(c, x);
    c.add(FieldElement::fromInt(7));
    c.normalizeWeak();
    // An x below p is on the curve only if x^3 + 7 has a square root.
    return y.setSquareRoot(c) ? 1 : 0;
}
