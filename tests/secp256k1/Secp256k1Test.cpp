/*
 * Checks the uECC key, signing and compression functions against libsecp256k1, which serves as the
 * reference for the same inputs. Keys and digests come from one seeded generator. Public keys are
 * held as 64 bytes, x then y, both big endian, and signatures as r then s in the same way. Each
 * comparison goes through one of two routes: our output is handed to the library to parse, verify
 * or recover, or the library's output is handed to our checkSignature. The remaining tests feed in
 * bad keys, damaged signatures and a failing random source, and expect the error value.
 */
#include "Crypto/uECC.h"
#include "support/AllFilesInUse.h"

#include <QtTest>

#include <secp256k1.h>
#include <secp256k1_recovery.h>

#include <array>
#include <cstring>
#include <random>
#include <vector>

using Bytes32 = std::array<uint8_t, 32>;
using Bytes64 = std::array<uint8_t, 64>;
// Lets QFETCH carry the type in data rows. The alias is needed here: the comma inside
// std::array<uint8_t, 32> would split the macro's argument in two.
Q_DECLARE_METATYPE(Bytes32)

namespace {

// Right-aligns the number, so short text is padded with zeros on the left: "01" lands in byte 31
// and gives the key 1. The text may hold at most 64 digits, since a longer one would make the
// offset negative.
Bytes32 fromHex(const char* hex)
{
    const QByteArray bytes = QByteArray::fromHex(hex);
    Bytes32 out {};
    std::memcpy(out.data() + 32 - bytes.size(), bytes.constData(), size_t(bytes.size()));
    return out;
}

// Comparing hex text rather than arrays makes a failed QCOMPARE print both values.
template<size_t N> QByteArray hex(const std::array<uint8_t, N>& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), int(N)).toHex();
}

// The group order n. Valid private keys, and valid r and s, run from 1 to n - 1.
const char* ORDER = "fffffffffffffffffffffffffffffffebaaedce6af48a03bbfd25e8cd0364141";

} // namespace

class Secp256k1Test : public QObject {
    Q_OBJECT

private:
    // Lives from initTestCase to cleanupTestCase. The data functions draw keys with it too, which
    // works because Qt Test runs initTestCase before them.
    secp256k1_context* lib = nullptr;
    // Shared by all tests, so the values a test gets depend on what ran before it. Repeating a
    // failure takes the same seed and the same selection of test functions.
    std::mt19937_64 random;

    Bytes32 randomBytes()
    {
        Bytes32 b;
        for (uint8_t& byte : b)
            byte = uint8_t(random());
        return b;
    }
    // Draws again until the library accepts the number, that is, until it lies in 1 to n - 1.
    // Tests also use it for an s, which has the same range.
    Bytes32 randomKey()
    {
        Bytes32 key;
        do
            key = randomBytes();
        while (!secp256k1_ec_seckey_verify(lib, key.data()));
        return key;
    }
    // Gives 64 zero bytes for a key the library refuses.
    Bytes64 libPublicKey(const Bytes32& key)
    {
        secp256k1_pubkey pk;
        Bytes64 out {};
        if (!secp256k1_ec_pubkey_create(lib, &pk, key.data()))
            return out;
        return serialized(pk);
    }
    Bytes64 serialized(const secp256k1_pubkey& pk)
    {
        uint8_t bytes[65];
        // Holds the buffer's capacity on entry; the library replaces it with the length written.
        size_t size = sizeof bytes;
        secp256k1_ec_pubkey_serialize(lib, bytes, &size, &pk, SECP256K1_EC_UNCOMPRESSED);
        Bytes64 out;
        // Skips the leading 04 that marks an uncompressed key, because the uECC functions take x
        // and y alone.
        std::memcpy(out.data(), bytes + 1, 64);
        return out;
    }
    // The key libsecp256k1 recovers from a compact signature, or zeros.
    Bytes64 libRecover(const uint8_t signature[64], int id, const Bytes32& digest)
    {
        secp256k1_ecdsa_recoverable_signature rs;
        secp256k1_pubkey pk;
        if (!secp256k1_ecdsa_recoverable_signature_parse_compact(lib, &rs, signature, id) ||
            !secp256k1_ecdsa_recover(lib, &pk, &rs, digest.data()))
            return Bytes64 {};
        return serialized(pk);
    }

private slots:
    void initTestCase()
    {
        bool ok = false;
        // An unset variable, or text that is no decimal number, leaves ok false, and a fresh seed
        // is joined from two 32-bit draws.
        quint64 seed = qEnvironmentVariable("FERROWICK_TEST_SEED").toULongLong(&ok);
        if (!ok)
            seed = quint64(std::random_device()()) << 32 | std::random_device()();
        qInfo("random cases use FERROWICK_TEST_SEED=%llu", static_cast<unsigned long long>(seed));
        random.seed(seed);
        lib = secp256k1_context_create(SECP256K1_CONTEXT_SIGN | SECP256K1_CONTEXT_VERIFY);
    }
    void cleanupTestCase() { secp256k1_context_destroy(lib); }

    void publicKey_data()
    {
        QTest::addColumn<Bytes32>("key");
        QTest::newRow("1") << fromHex("01");
        QTest::newRow("2") << fromHex("02");
        // The largest valid key. Its point is -G, with the x of key 1 and the other y.
        QTest::newRow("n - 1") << fromHex("fffffffffffffffffffffffffffffffebaaedce6af48a03bbfd25e8cd0364140");
        // k + 1 = -1 (mod n): the comb's final subtraction of G doubles.
        QTest::newRow("n - 2") << fromHex("fffffffffffffffffffffffffffffffebaaedce6af48a03bbfd25e8cd036413f");
        // 2 (2^256 - n): k + n = 2^256 + (2^256 - n), an addition that doubles.
        QTest::newRow("2 (2^256 - n)") << fromHex("028aa24632a16ebf88805b42e65f937d7e");
        QTest::newRow("2^255") << fromHex("8000000000000000000000000000000000000000000000000000000000000000");
        QTest::newRow("2^128 - 1") << fromHex("ffffffffffffffffffffffffffffffff");
        for (int i = 0; i < 200; ++i)
            QTest::newRow(qPrintable(QString("random %1").arg(i))) << randomKey();
    }
    void publicKey()
    {
        QFETCH(Bytes32, key);
        Bytes64 ours {};
        QCOMPARE(uECC_compute_public_key(key.data(), ours.data()), 1);
        QCOMPARE(hex(ours), hex(libPublicKey(key)));

        secp256k1_pubkey pk;
        QVERIFY(secp256k1_ec_pubkey_create(lib, &pk, key.data()));
        uint8_t libCompressed[33], compressed[33];
        size_t size = sizeof libCompressed;
        secp256k1_ec_pubkey_serialize(lib, libCompressed, &size, &pk, SECP256K1_EC_COMPRESSED);
        // Works from our own 64 bytes, so the check covers both the key and its compression.
        uECC_compress(ours.data(), compressed);
        QCOMPARE(QByteArray((char*)compressed, 33), QByteArray((char*)libCompressed, 33));
    }

    void decompressRestoresKeyForBothParities()
    {
        bool seen[2] = {false, false};
        // Runs at least 64 times, and longer if one parity has not come up yet, so the test cannot
        // pass with only one of them tried.
        for (int i = 0; i < 64 || !(seen[0] && seen[1]); ++i) {
            const Bytes64 key = libPublicKey(randomKey());
            // The last byte of the key is the lowest of y, so its low bit is the parity that
            // compression keeps as 02 or 03.
            seen[key[63] & 1] = true;
            uint8_t compressed[33];
            Bytes64 back {};
            uECC_compress(key.data(), compressed);
            uECC_decompress(compressed, back.data());
            QCOMPARE(hex(back), hex(key));
        }
    }

    // A compressed key is a point exactly when libsecp256k1 parses it: the
    // generator, x at and above p, x with no point (0), other first bytes,
    // and random x, about half of which have a point.
    void validCompressedAgreesWithLibrary_data()
    {
        QTest::addColumn<QByteArray>("compressed");
        const QByteArray gx = "79be667ef9dcbbac55a06295ce870b07029bfcdb2dce28d959f2815b16f81798";
        const QByteArray p = "fffffffffffffffffffffffffffffffffffffffffffffffffffffffefffffc2f";
        QTest::newRow("generator, even") << QByteArray::fromHex("02" + gx);
        // The same x with the other parity is -G, a valid point as well.
        QTest::newRow("generator, odd") << QByteArray::fromHex("03" + gx);
        QTest::newRow("generator with 04") << QByteArray::fromHex("04" + gx);
        QTest::newRow("generator with 00") << QByteArray::fromHex("00" + gx);
        QTest::newRow("x = 0") << QByteArray::fromHex("02" + QByteArray(64, '0'));
        QTest::newRow("x = p") << QByteArray::fromHex("02" + p);
        QTest::newRow("x = 2^256 - 1") << QByteArray::fromHex("03" + QByteArray(64, 'f'));
        for (int i = 0; i < 100; ++i) {
            // The prefix alternates with i: row 4 starts with 02, row 5 with 03.
            const Bytes32 x = randomBytes();
            QTest::newRow(qPrintable(QString("random %1").arg(i)))
                << QByteArray(1, char(2 + (i & 1))) + QByteArray(reinterpret_cast<const char*>(x.data()), 32);
        }
    }
    void validCompressedAgreesWithLibrary()
    {
        QFETCH(QByteArray, compressed);
        const auto* bytes = reinterpret_cast<const uint8_t*>(compressed.constData());
        secp256k1_pubkey pk;
        QCOMPARE(uECC_valid_compressed_var(bytes), secp256k1_ec_pubkey_parse(lib, &pk, bytes, 33));
    }

    void invalidPrivateKeyRejected_data()
    {
        QTest::addColumn<Bytes32>("key");
        QTest::newRow("zero") << Bytes32 {};
        QTest::newRow("n") << fromHex(ORDER);
        // Equal to 1 modulo n, so code that reduced the key instead of refusing it would return G
        // here.
        QTest::newRow("n + 1") << fromHex("fffffffffffffffffffffffffffffffebaaedce6af48a03bbfd25e8cd0364142");
        QTest::newRow("2^256 - 1") << fromHex("ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff");
    }
    void invalidPrivateKeyRejected()
    {
        QFETCH(Bytes32, key);
        Bytes64 out;
        // A pattern other than zero shows any write, even of zeros: a refused key must leave the
        // output as it was.
        out.fill(0xA5);
        QCOMPARE(uECC_compute_public_key(key.data(), out.data()), 0);
        Bytes64 untouched;
        untouched.fill(0xA5);
        QCOMPARE(hex(out), hex(untouched));
        const Bytes32 digest = randomBytes();
        uint8_t signature[64];
        QCOMPARE(uECC_sign_forbc(key.data(), digest.data(), signature), -1);
    }

    // Our signatures: canonical, low s, accepted by libsecp256k1, which
    // recovers our key with the id we returned; checkSignature agrees.
    void signaturesVerifyAndRecover()
    {
        for (int i = 0; i < 100; ++i) {
            const Bytes32 key = randomKey(), digest = randomBytes();
            const Bytes64 publicKey = libPublicKey(key);
            uint8_t signature[64];
            const int id = uECC_sign_forbc(key.data(), digest.data(), signature);
            // Ids 2 and 3 need r below p - n, a number of 129 bits. Such an r starts with zero
            // bytes and would break the next check.
            QVERIFY(id == 0 || id == 1);
            // With a first byte from 01 to 7F, r fills exactly 32 bytes as a signed big-endian
            // integer, with no zero to strip and no sign byte to add. The same goes for s below.
            QVERIFY(signature[0] >= 0x01 && signature[0] <= 0x7F);
            QVERIFY(signature[32] >= 0x01 && signature[32] <= 0x7F);

            secp256k1_ecdsa_signature plain, normalized;
            QVERIFY(secp256k1_ecdsa_signature_parse_compact(lib, &plain, signature));
            QVERIFY(!secp256k1_ecdsa_signature_normalize(lib, &normalized, &plain)); // already low s
            secp256k1_pubkey pk;
            QVERIFY(secp256k1_ec_pubkey_create(lib, &pk, key.data()));
            // The library's verify refuses a high s, so it too relies on the low s checked above.
            QVERIFY(secp256k1_ecdsa_verify(lib, &plain, digest.data(), &pk));
            QCOMPARE(hex(libRecover(signature, id, digest)), hex(publicKey));
            QCOMPARE(checkSignature(publicKey.data(), digest.data(), signature), id);
        }
    }

    // The signature must vary from call to call, so a nonce derived from key and digest alone
    // would fail here. It also means the test seed does not reproduce our signatures.
    void sameDigestSignedTwiceDiffers()
    {
        const Bytes32 key = randomKey(), digest = randomBytes();
        const Bytes64 publicKey = libPublicKey(key);
        uint8_t first[64], second[64];
        const int firstId = uECC_sign_forbc(key.data(), digest.data(), first);
        const int secondId = uECC_sign_forbc(key.data(), digest.data(), second);
        QVERIFY(std::memcmp(first, second, 64) != 0);
        QCOMPARE(checkSignature(publicKey.data(), digest.data(), first), firstId);
        QCOMPARE(checkSignature(publicKey.data(), digest.data(), second), secondId);
    }

    // libsecp256k1's signatures, also with s mirrored to n - s (which flips
    // the id), are recognised with libsecp256k1's recovery id.
    void librarySignaturesPassCheck()
    {
        for (int i = 0; i < 100; ++i) {
            const Bytes32 key = randomKey(), digest = randomBytes();
            const Bytes64 publicKey = libPublicKey(key);
            secp256k1_ecdsa_recoverable_signature rs;
            // Without a nonce function the library uses its deterministic default, so these
            // signatures do repeat with the seed.
            QVERIFY(secp256k1_ecdsa_sign_recoverable(lib, &rs, digest.data(), key.data(), nullptr, nullptr));
            uint8_t signature[64];
            int id;
            secp256k1_ecdsa_recoverable_signature_serialize_compact(lib, signature, &id, &rs);
            QCOMPARE(checkSignature(publicKey.data(), digest.data(), signature), id);

            secp256k1_ecdsa_signature plain;
            secp256k1_ecdsa_recoverable_signature_convert(lib, &plain, &rs);
            // Replaces s by n - s in place. The key function fits because s is a nonzero number
            // below n, just like a private key.
            QVERIFY(secp256k1_ec_seckey_negate(lib, signature + 32));
            // Negating s stands for -R, whose y has the other parity, so id 0 becomes 1 and 1
            // becomes 0. The library signs with low s, so this also shows that checkSignature
            // accepts a high one.
            QCOMPARE(checkSignature(publicKey.data(), digest.data(), signature), id ^ 1);
        }
    }

    // Ids 2 and 3 (x of R = r + n) never come out of signing, so the key is
    // made the other way round: libsecp256k1 recovers it from a chosen small r.
    void recoveryIdsTwoAndThree()
    {
        int found = 0;
        for (uint32_t small = 1; found < 8; ++small) {
            uint8_t signature[64] = {};
            // Writes the counter as the last four bytes of r, big endian: 258 gives 01 in byte 30
            // and 02 in byte 31.
            for (int b = 0; b < 4; ++b)
                signature[31 - b] = uint8_t(small >> (8 * b));
            const Bytes32 s = randomKey(), digest = randomBytes();
            std::memcpy(signature + 32, s.data(), 32);
            // Only successes advance found, so an id is kept until an r works for it, and the
            // eight cases split into four of each.
            const int id = 2 + (found & 1);
            const Bytes64 publicKey = libRecover(signature, id, digest);
            // Zeros can mark failure because x = 0, y = 0 does not satisfy y^2 = x^3 + 7 and so is
            // no real key.
            if (publicKey == Bytes64 {})
                continue; // r + n is no x coordinate of the curve
            QCOMPARE(checkSignature(publicKey.data(), digest.data(), signature), id);
            ++found;
        }
    }

    void mismatchGivesMinusOne_data()
    {
        QTest::addColumn<int>("fault");
        QTest::newRow("other public key") << 0;
        QTest::newRow("other digest") << 1;
        QTest::newRow("r and s exchanged") << 2;
        QTest::newRow("r zero") << 3;
        QTest::newRow("s zero") << 4;
        QTest::newRow("r = n") << 5;
        QTest::newRow("s = n") << 6;
        QTest::newRow("public key not on the curve") << 7;
        QTest::newRow("public key x above p") << 8;
    }
    void mismatchGivesMinusOne()
    {
        QFETCH(int, fault);
        const Bytes32 key = randomKey();
        Bytes32 digest = randomBytes();
        Bytes64 publicKey = libPublicKey(key);
        uint8_t signature[64];
        // The signature is valid before the fault is put in, so the -1 at the end comes from that
        // fault and not from failed signing.
        QVERIFY(uECC_sign_forbc(key.data(), digest.data(), signature) >= 0);
        const Bytes32 order = fromHex(ORDER);
        switch (fault) {
        case 0:
            publicKey = libPublicKey(randomKey());
            break;
        case 1:
            digest[5] ^= 0x10;
            break;
        case 2:
            // Both halves stay in 1 to n - 1, so a range check cannot catch this; the signature
            // equation has to.
            for (int i = 0; i < 32; ++i)
                std::swap(signature[i], signature[32 + i]);
            break;
        case 3:
            std::memset(signature, 0, 32);
            break;
        case 4:
            std::memset(signature + 32, 0, 32);
            break;
        case 5:
            // n is 0 modulo n, so this must be refused by range, as zero is.
            std::memcpy(signature, order.data(), 32);
            break;
        case 6:
            std::memcpy(signature + 32, order.data(), 32);
            break;
        case 7:
            // An x has only the two values y and p - y, so shifting y by 1 takes the point off the
            // curve, but for a negligible chance.
            publicKey[63] ^= 1;
            break;
        case 8:
            std::memset(publicKey.data(), 0xFF, 32);
            break;
        }
        QCOMPARE(checkSignature(publicKey.data(), digest.data(), signature), -1);
    }

    void randomSourceFillsBytes()
    {
        // Both start as zeros, so a source that reports success without writing leaves them equal
        // and fails the comparison. Asking for no bytes counts as success.
        uint8_t a[64] = {}, b[64] = {};
        QCOMPARE(system_rng(a, sizeof a), 1);
        QCOMPARE(system_rng(b, sizeof b), 1);
        QVERIFY(std::memcmp(a, b, sizeof a) != 0);
        QCOMPARE(system_rng(a, 0), 1);
    }

    // With every file descriptor in use the random device cannot be opened:
    // signing must give up with -1 after a bounded number of draws.
    void signingEndsWhenRandomSourceFails()
    {
        const Bytes32 key = randomKey(), digest = randomBytes();
        uint8_t bytes[32], signature[64];
        // The starting values differ from the expected 0 and -1, so neither check can pass on a
        // value that was not set.
        int rng = -1;
        int id = 0;
        {
            // Held only for this block. The results are kept in variables and compared after it,
            // once the object is gone.
            const AllFilesInUse full;
            QVERIFY(full.holds());
            rng = system_rng(bytes, sizeof bytes);
            id = uECC_sign_forbc(key.data(), digest.data(), signature);
        }
        QCOMPARE(rng, 0);
        QCOMPARE(id, -1);
    }
};

QTEST_GUILESS_MAIN(Secp256k1Test)
#include "Secp256k1Test.moc"
