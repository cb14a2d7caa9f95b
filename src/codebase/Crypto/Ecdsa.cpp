#include "Crypto/uECC.h"

#include "Crypto/Cleanse.h"
#include "Crypto/Declassify.h"
#include "Crypto/GeneratorMultiply.h"
#include "Crypto/RandomDevice.h"

namespace {

using namespace ecc;

constexpr int SIGNING_TRIES = 2000;
constexpr int BLINDING_DRAWS = 64;

// A random non-zero factor that keeps the nonce away from the inversion; 1
// when the random source fails on every draw.
Scalar blindingFactor(RandomDevice& random)
{
    for (int i = 0; i < BLINDING_DRAWS; ++i) {
        uint8_t bytes[32];
        if (!random.fill(bytes, sizeof bytes))
            continue;
        Scalar b;
        b.setBytes(bytes);
        memory_cleanse(bytes, sizeof bytes);
        uint64_t zero = b.isZero();
        declassify(&zero, sizeof zero);
        if (!zero)
            return b;
    }
    return Scalar::fromInt(1);
}

bool canonicalByte(uint8_t first)
{
    return first >= 0x01 && first <= 0x7F;
}

// One ECDSA attempt with the nonce k read from 32 big-endian bytes: false
// when k is 0 or not below n, or when r comes out 0 or with a first byte the
// canonical test refuses (s is not worth computing then). Otherwise writes r
// and s and sets the recovery id of R = k G: the parity of its y, plus 2 when
// its x was not below n. The blinding of the inversion is drawn from random.
bool ecdsa_sign_with_nonce(const Scalar& d, const Scalar& e, const uint8_t nonce[32], RandomDevice& random,
    uint8_t signature[64], int& recoveryId)
{
    Scalar k;
    uint64_t usable = (k.setBytes(nonce) | k.isZero()) ^ 1;
    declassify(&usable, sizeof usable);
    if (!usable) {
        memory_cleanse(&k, sizeof k);
        return false;
    }

    AffinePoint point = toAffine(multiplyGenerator(k));
    uint8_t x[32];
    point.x.getBytes(x);
    Scalar r;
    uint64_t xOverflow = r.setBytes(x);
    uint64_t yOdd = point.y.isOdd();
    declassify(&r, sizeof r);
    declassify(&xOverflow, sizeof xOverflow);
    declassify(&yOdd, sizeof yOdd);
    r.getBytes(signature);
    if (r.isZero() || !canonicalByte(signature[0])) {
        memory_cleanse(&k, sizeof k);
        return false;
    }

    // k^-1 = (k b)^-1 b, so that the inversion never sees k itself.
    Scalar b = blindingFactor(random);
    Scalar kInverse, s;
    kInverse.setProduct(k, b);
    kInverse.setInverse(kInverse);
    kInverse.setProduct(kInverse, b);
    s.setProduct(r, d);
    s.setSum(s, e);
    s.setProduct(s, kInverse);

    s.getBytes(signature + 32);
    memory_cleanse(&k, sizeof k);
    memory_cleanse(&b, sizeof b);
    memory_cleanse(&kInverse, sizeof kInverse);
    memory_cleanse(&s, sizeof s);
    recoveryId = int(yOdd | xOverflow << 1);
    return true;
}

} // namespace

int uECC_sign_forbc(const uint8_t private_key[32], const uint8_t digest[32], uint8_t signature[64])
{
    Scalar d, e;
    uint64_t valid = (d.setBytes(private_key) | d.isZero()) ^ 1;
    declassify(&valid, sizeof valid);
    if (!valid) {
        memory_cleanse(&d, sizeof d);
        return -1;
    }
    e.setBytes(digest);

    RandomDevice random;
    for (int attempt = 0; attempt < SIGNING_TRIES; ++attempt) {
        uint8_t nonce[32];
        int recoveryId;
        const bool made =
            random.fill(nonce, sizeof nonce) && ecdsa_sign_with_nonce(d, e, nonce, random, signature, recoveryId);
        memory_cleanse(nonce, sizeof nonce);
        if (!made)
            continue;
        // Low s: s and n - s both sign; taking n - s mirrors R, which flips
        // the parity part of the recovery id.
        Scalar s;
        s.setBytes(signature + 32);
        uint64_t high = s.isHigh();
        declassify(&high, sizeof high);
        s.negateIf(high);
        s.getBytes(signature + 32);
        recoveryId ^= int(high);
        declassify(signature, 64);
        if (canonicalByte(signature[0]) && canonicalByte(signature[32])) {
            memory_cleanse(&d, sizeof d);
            return recoveryId;
        }
    }
    memory_cleanse(&d, sizeof d);
    return -1;
}
