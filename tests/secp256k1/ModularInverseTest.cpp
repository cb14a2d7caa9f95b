/*
 * Checks two modular inversions against OpenSSL for two moduli, the field prime p and the group
 * order n. matchesOpenssl_data produces each input as hex together with a flag that picks the
 * modulus, and matchesOpenssl turns it into four 64-bit words, runs both inversions and compares
 * the results with opensslInverse. The hex helpers carry values between the two forms, with word 0
 * the least significant.
 */
#include "Crypto/ModularInverse.h"
#include "support/TestSeed.h"

#include <QtTest>
#include <openssl/bn.h>

// Both inversions, the constant-time one and the variable-time one, modulo
// p and n, against OpenSSL's BN_mod_inverse: the edges of the range and
// random numbers.

namespace {

const char* const P_HEX = "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFEFFFFFC2F";
const char* const N_HEX = "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFEBAAEDCE6AF48A03BBFD25E8CD0364141";

using Inverse = void (*)(uint64_t*, const uint64_t*, const ecc::Modulus&);

// Gives exactly 64 upper-case digits, most significant word first. The fixed width and case let
// results be compared with OpenSSL's text, and make byte order of two strings the same as numeric
// order.
QByteArray toHex(const uint64_t w[4])
{
    QByteArray hex;
    for (int i = 3; i >= 0; --i)
        hex += QByteArray::number(qulonglong(w[i]), 16).rightJustified(16, '0');
    return hex.toUpper();
}

// Short input is padded on the left, so "1" sets w[0] to 1 and the other words to 0.
void fromHex(uint64_t w[4], const QByteArray& hex)
{
    const QByteArray padded = hex.rightJustified(64, '0');
    for (int i = 0; i < 4; ++i)
        w[3 - i] = padded.mid(16 * i, 16).toULongLong(nullptr, 16);
}

// OpenSSL's inverse of x modulo the hex modulus, 0 for 0.
QByteArray opensslInverse(const QByteArray& x, const char* modulusHex)
{
    BN_CTX* ctx = BN_CTX_new();
    BIGNUM *a = nullptr, *m = nullptr;
    BN_hex2bn(&a, x.constData());
    BN_hex2bn(&m, modulusHex);
    QByteArray result(64, '0');
    // Zero has no inverse, so it keeps the 64 zeros set above. Any other x below p or n has one,
    // as both are prime.
    if (!BN_is_zero(a)) {
        BIGNUM* inverse = BN_mod_inverse(nullptr, a, m, ctx);
        // BN_bn2hex drops leading zero bytes, hence the padding, and its string must be released
        // with OPENSSL_free.
        char* hex = BN_bn2hex(inverse);
        result = QByteArray(hex).rightJustified(64, '0');
        OPENSSL_free(hex);
        BN_free(inverse);
    }
    BN_free(a);
    BN_free(m);
    BN_CTX_free(ctx);
    return result;
}

} // namespace

class ModularInverseTest : public QObject {
    Q_OBJECT

private slots:
    void matchesOpenssl_data()
    {
        QTest::addColumn<QByteArray>("x");
        QTest::addColumn<bool>("order");
        std::mt19937_64 rng(testSeed());
        for (const bool order : {false, true}) {
            const QByteArray m = order ? N_HEX : P_HEX;
            const char* name = order ? "n" : "p";
            uint64_t w[4];
            fromHex(w, m);
            // No borrow is needed, as the lowest word of both moduli is above zero.
            w[0] -= 1;
            const QByteArray minusOne = toHex(w);
            for (const QByteArray& x : {QByteArray("0"), QByteArray("1"), QByteArray("2"), minusOne,
                     QByteArray("8000000000000000000000000000000000000000000000000000000000000000"),
                     QByteArray("FFFFFFFFFFFFFFFF")})
                QTest::addRow("%s: %s", name, x.constData()) << x << order;
            for (int i = 0; i < 200; ++i) {
                for (uint64_t& word : w)
                    word = rng();
                // Below 2^255 keeps it below either modulus.
                w[3] >>= 1 + int(rng() % 63);
                QTest::addRow("%s: random %d", name, i) << toHex(w) << order;
            }
            // All 256 bits: numbers between 2^255 and m, where the
            // intermediate values of the inversion run widest.
            for (int i = 0; i < 50; ++i) {
                for (uint64_t& word : w)
                    word = rng();
                w[3] |= uint64_t(1) << 63;
                // Works as a numeric comparison because both strings have 64 upper-case digits.
                // Numbers at or above the modulus are dropped, so fewer than 50 rows may appear.
                if (toHex(w) < m)
                    QTest::addRow("%s: random full width %d", name, i) << toHex(w) << order;
            }
        }
    }

    void matchesOpenssl()
    {
        QFETCH(QByteArray, x);
        QFETCH(bool, order);
        const ecc::Modulus& m = order ? ecc::GROUP_ORDER : ecc::FIELD_PRIME;
        const QByteArray expected = opensslInverse(x, order ? N_HEX : P_HEX);
        uint64_t in[4], out[4];
        fromHex(in, x);
        // Both functions get the same input and must give the same answer, including 0 for 0.
        for (const Inverse inverse : {Inverse(ecc::inverseModulo), Inverse(ecc::inverseModuloVar)}) {
            inverse(out, in, m);
            QCOMPARE(toHex(out), expected);
        }
    }
};

QTEST_GUILESS_MAIN(ModularInverseTest)
#include "ModularInverseTest.moc"
