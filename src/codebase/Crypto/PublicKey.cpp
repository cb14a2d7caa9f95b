/*
 * Derives a public key as 64 bytes, x then y, from a private key, and converts such keys to and
 * from the 33-byte form that keeps x and the parity of y.
 */
#include "Crypto/uECC.h"

#include "Crypto/Cleanse.h"
#include "Crypto/Declassify.h"
#include "Crypto/GeneratorMultiply.h"
#include "Crypto/HotCode.h"

#include <cstring>

using namespace ecc;

ECC_HOT_CODE int uECC_compute_public_key(const uint8_t private_key[32], uint8_t public_key[64])
{
    Scalar d;
    // A refused key leaves public_key unwritten.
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

void uECC_compress(const uint8_t public_key[64], uint8_t compressed[33])
{
    // The last byte of big-endian y holds its parity: even gives 2, odd gives 3.
    compressed[0] = uint8_t(2 + (public_key[63] & 1));
    std::memcpy(compressed + 1, public_key, 32);
}

void uECC_decompress(const uint8_t compressed[33], uint8_t public_key[64])
{
    FieldElement x, c, y;
    x.setBytes(compressed + 1);
    c.setSquare(x);
    c.setProduct(c, x);
    c.add(FieldElement::fromInt(7));
    c.normalizeWeak();
    y.setSquareRoot(c);
    // The roots y and p - y differ in parity because p is odd, so negating picks the other one.
    if (y.isOdd() != bool(compressed[0] & 1)) {
        y.setNegation(y, 1);
        y.normalize();
    }
    std::memcpy(public_key, compressed + 1, 32);
    y.getBytes(public_key + 32);
}
