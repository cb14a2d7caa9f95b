/*
 * Checks the hash functions in three ways: digests against fixed hex vectors, digests against
 * OpenSSL on generated messages, and the sha256 and sha512 value types for hashing and comparison.
 * The table-driven tests carry the algorithm as a string, which ours() and openssl() turn into
 * calls to the code under test and to the reference. For the two SHA functions the random test
 * also hashes the same message cut into pieces, as the digest must not depend on how the bytes
 * arrive. The table-driven tests compare digests as hex, so a mismatch prints readable text.
 */
#include "Crypto/Ripemd160.h"
#include "Crypto/Sha256.h"
#include "Crypto/Sha512.h"
#include "support/TestSeed.h"

#include <QtTest>
#include <openssl/evp.h>

// SHA-256, SHA-512 and RIPEMD-160 against published vectors and against
// OpenSSL on random messages.

namespace {

// SHA-256 goes through the one-call function and SHA-512 through init, update and final. A name
// other than these two falls through to RIPEMD-160 and is not rejected, so the strings in the
// tables must be spelt exactly.
QByteArray ours(const QByteArray& algorithm, const QByteArray& message)
{
    if (algorithm == "sha256") {
        // The hash functions write through a bare pointer, so the array needs its full digest size
        // before the call.
        QByteArray out(32, '\0');
        sha256_Raw(message.constData(), quint64(message.size()), reinterpret_cast<uint8_t*>(out.data()));
        return out;
    }
    if (algorithm == "sha512") {
        QByteArray out(64, '\0');
        sha512_context ctx;
        sha512_Init(&ctx);
        sha512_Update(&ctx, message.constData(), size_t(message.size()));
        sha512_Final(&ctx, reinterpret_cast<uint8_t*>(out.data()));
        return out;
    }
    // The QByteArray constructor copies the 20 bytes, so the result does not depend on the storage
    // behind the returned pointer.
    return QByteArray(reinterpret_cast<const char*>(RMD(message.constData(), uint32_t(message.size()))), 20);
}

// Feeds the message in pieces cut at the given points.
template<typename Context, typename Init, typename Update, typename Final>
QByteArray inPieces(
    const QByteArray& message, const QVector<int>& cuts, int size, Init init, Update update, Final final)
{
    // Context appears in no parameter, so callers must name it; the three function types are
    // deduced.
    Context ctx;
    init(&ctx);
    int from = 0;
    // Cuts must be ascending and lie within the message, otherwise cut - from turns negative and
    // becomes a huge size_t. For 12 bytes and cuts 3, 3, 10 the pieces are 0 to 3, an empty one,
    // and 3 to 10.
    for (int cut : cuts) {
        update(&ctx, message.constData() + from, size_t(cut - from));
        from = cut;
    }
    // Adds what follows the last cut: bytes 10 to 12 in that example, the whole message when there
    // are no cuts, nothing when the last cut is at the end.
    update(&ctx, message.constData() + from, size_t(message.size() - from));
    QByteArray out(size, '\0');
    final(&ctx, reinterpret_cast<uint8_t*>(out.data()));
    return out;
}

// Treats a name other than sha256 as SHA-512, so RIPEMD-160 must not be passed here;
// randomMessages() skips it.
QByteArray oursInPieces(const QByteArray& algorithm, const QByteArray& message, const QVector<int>& cuts)
{
    if (algorithm == "sha256")
        return inPieces<sha256_context>(message, cuts, 32, sha256_Init, sha256_Update, sha256_Final);
    return inPieces<sha512_context>(message, cuts, 64, sha512_Init, sha512_Update, sha512_Final);
}

QByteArray openssl(const QByteArray& algorithm, const QByteArray& message)
{
    const EVP_MD* md = algorithm == "sha256" ? EVP_sha256() : algorithm == "sha512" ? EVP_sha512() : EVP_ripemd160();
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // A failure gives an empty array, which cannot equal a digest of 20, 32 or 64 bytes, so the
    // calling test fails instead of passing unnoticed.
    if (!EVP_Digest(message.constData(), size_t(message.size()), out, &size, md, nullptr))
        return QByteArray();
    return QByteArray(reinterpret_cast<const char*>(out), int(size));
}

// Returns none to five positions, ready for inPieces().
QVector<int> randomCuts(std::mt19937_64& rng, int size)
{
    QVector<int> cuts(int(rng() % 6));
    // The divisor size + 1 allows a cut at the very end and stays above zero for an empty message.
    // Equal cuts can occur and produce empty pieces.
    for (int& cut : cuts)
        cut = int(rng() % quint64(size + 1));
    // inPieces() subtracts the previous cut from the next, so ascending order is required.
    std::sort(cuts.begin(), cuts.end());
    return cuts;
}

} // namespace

class DigestsTest : public QObject {
    Q_OBJECT

private slots:
    void publishedVectors_data();
    void publishedVectors();
    void blockBoundaries_data();
    void blockBoundaries();
    void randomMessages_data();
    void randomMessages();
    void valueClasses();
    void sha512Comparison();
};

// Qt Test calls this first and then runs publishedVectors() once per row. The digest column holds
// hex in lower case, as toHex() writes it.
void DigestsTest::publishedVectors_data()
{
    QTest::addColumn<QByteArray>("algorithm");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("digest");

    // With 56 bytes, the padding byte and the 8-byte length no longer fit into a 64-byte block: 56
    // + 1 + 8 = 65. The 112-byte message does the same to SHA-512, with a 16-byte length and
    // blocks of 128: 112 + 1 + 16 = 129.
    const QByteArray two56 = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
    const QByteArray two112 = "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmno"
                              "ijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu";
    const QByteArray million(1000000, 'a');

    QTest::newRow("sha256 empty") << QByteArray("sha256") << QByteArray()
                                  << QByteArray("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    QTest::newRow("sha256 abc") << QByteArray("sha256") << QByteArray("abc")
                                << QByteArray("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    QTest::newRow("sha256 56 bytes") << QByteArray("sha256") << two56
                                     << QByteArray("248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    QTest::newRow("sha256 112 bytes") << QByteArray("sha256") << two112
                                      << QByteArray("cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1");
    QTest::newRow("sha256 million a") << QByteArray("sha256") << million
                                      << QByteArray("cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");

    QTest::newRow("sha512 empty") << QByteArray("sha512") << QByteArray()
                                  << QByteArray("cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce"
                                                "47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a538327af927da3e");
    QTest::newRow("sha512 abc") << QByteArray("sha512") << QByteArray("abc")
                                << QByteArray("ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
                                              "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f");
    QTest::newRow("sha512 56 bytes") << QByteArray("sha512") << two56
                                     << QByteArray("204a8fc6dda82f0a0ced7beb8e08a41657c16ef468b228a8279be331a703c335"
                                                   "96fd15c13b1b07f9aa1d3bea57789ca031ad85c7a71dd70354ec631238ca3445");
    QTest::newRow("sha512 112 bytes") << QByteArray("sha512") << two112
                                      << QByteArray("8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018"
                                                    "501d289e4900f7e4331b99dec4b5433ac7d329eeb6dd26545e96e55b874be909");
    QTest::newRow("sha512 million a") << QByteArray("sha512") << million
                                      << QByteArray("e718483d0ce769644e2e42c7bc15b4638e1f98b13b2044285632a803afa973eb"
                                                    "de0ff244877ea60a4cb0432ce577c31beb009c5c2c49aa2e4eadb217ad8cc09b");

    const struct {
        const char* message;
        const char* digest;
    } ripemd[] = {
        {"", "9c1185a5c5e9fc54612808977ee8f548b2258d31"},
        {"a", "0bdc9d2d256b3ee9daae347be6f4dc835a467ffe"},
        {"abc", "8eb208f7e05d987a9b044a8e98c6b087f15a0bfc"},
        {"message digest", "5d0689ef49d2fae572b881b123a85ffa21595f36"},
        {"abcdefghijklmnopqrstuvwxyz", "f71c27109c692c1b56bbdceb5b9d2865b3708dbc"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "12a053384a9c0c88e405a06c27dcf49ada62eb2b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "b0e20b6e3116640286ed3a87a5713079b21f5189"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
            "9b752e45573d4b39f4dbd3323cab82bf63326bfb"},
    };
    // The row title shows at most 20 characters of the message, which keeps the long ones short in
    // the test output.
    for (const auto& v : ripemd)
        QTest::addRow("ripemd160 \"%.20s\"", v.message)
            << QByteArray("ripemd160") << QByteArray(v.message) << QByteArray(v.digest);
    QTest::newRow("ripemd160 million a") << QByteArray("ripemd160") << million
                                         << QByteArray("52783243c1697bdbe16d37f97f68f08325dc1528");
}

void DigestsTest::publishedVectors()
{
    QFETCH(QByteArray, algorithm);
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, digest);
    QCOMPARE(ours(algorithm, message).toHex(), digest);
}

// Lengths around the places where the padding and the length field move to
// an extra block, and a long one that runs many blocks through one call.
void DigestsTest::blockBoundaries_data()
{
    QTest::addColumn<QByteArray>("algorithm");
    QTest::addColumn<int>("length");
    // 55 is the last length that fits one 64-byte block (55 + 1 + 8 = 64) and 119 the last that
    // fits two; 111 is the last that fits one 128-byte block (111 + 1 + 16 = 128). Their
    // successors 56, 120 and 112 need one block more.
    for (const char* algorithm : {"sha256", "sha512", "ripemd160"})
        for (int length : {0, 1, 55, 56, 57, 63, 64, 65, 67, 111, 112, 113, 119, 120, 127, 128, 129, 1000, 100003})
            QTest::addRow("%s %d", algorithm, length) << QByteArray(algorithm) << length;
}

void DigestsTest::blockBoundaries()
{
    QFETCH(QByteArray, algorithm);
    QFETCH(int, length);
    QByteArray message(length, '\0');
    // Gives the bytes 11, 48, 85 and so on, cut to eight bits. As 37 is odd, the pattern repeats
    // only after 256 bytes, so neighbouring blocks differ and a skipped or doubled block changes
    // the digest.
    for (int i = 0; i < length; ++i)
        message[i] = char(i * 37 + 11);
    QCOMPARE(ours(algorithm, message).toHex(), openssl(algorithm, message).toHex());
}

void DigestsTest::randomMessages_data()
{
    QTest::addColumn<QByteArray>("algorithm");
    for (const char* algorithm : {"sha256", "sha512", "ripemd160"})
        QTest::newRow(algorithm) << QByteArray(algorithm);
}

void DigestsTest::randomMessages()
{
    QFETCH(QByteArray, algorithm);
    std::mt19937_64 rng(testSeed());
    for (int round = 0; round < 400; ++round) {
        // Rounds 0, 50, 100 and so on, 8 of the 400, draw a length of up to 299999 bytes; the
        // others stay below 700, where the padding cases come up often.
        int size = round % 50 == 0 ? int(rng() % 300000) : int(rng() % 700);
        QByteArray message = randomBytes(rng, size);
        QByteArray expected = openssl(algorithm, message).toHex();
        QCOMPARE(ours(algorithm, message).toHex(), expected);
        if (algorithm != "ripemd160") {
            QVector<int> cuts = randomCuts(rng, size);
            QCOMPARE(oursInPieces(algorithm, message, cuts).toHex(), expected);
        }
    }
}

void DigestsTest::valueClasses()
{
    // The explicit length keeps the embedded NUL bytes. Built from the bare literal, the string
    // would end after the first letter, and code that stops at a NUL would go unnoticed.
    const std::string withNul("a\0b\0\0c", 6);
    uint8_t raw[32];
    sha256_Raw(withNul.data(), withNul.size(), raw);
    const QByteArray expected(reinterpret_cast<const char*>(raw), 32);

    sha256 fromString;
    // hash() must return the object itself, not a copy; the chained call on a temporary further
    // down relies on getting a usable object back.
    QCOMPARE(&fromString.hash(withNul), &fromString);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(fromString.data()), 32), expected);
    sha256 fromPointer;
    fromPointer.hash(withNul.data(), unsigned(withNul.size()));
    QVERIFY(fromPointer == fromString);

    QCOMPARE(QByteArray(reinterpret_cast<const char*>(sha256().hash(std::string()).data()), 32).toHex(),
        QByteArray("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    // A fresh object holds 32 zero bytes. That is not the digest of the empty message checked just
    // above, so "nothing hashed yet" and "hashed nothing" stay distinct.
    QVERIFY(sha256() == sha256());
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(sha256().data()), 32), QByteArray(32, '\0'));
    QVERIFY(sha256() != fromString);

    // The same contract for sha512, this time with OpenSSL supplying the expected digest.
    sha512 big;
    QCOMPARE(&big.hash(withNul), &big);
    QCOMPARE(
        QByteArray(reinterpret_cast<const char*>(big.data()), 64), openssl("sha512", QByteArray(withNul.data(), 6)));
    QVERIFY(sha512().hash(withNul.data(), 6) == big);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(sha512().data()), 64), QByteArray(64, '\0'));
}

void DigestsTest::sha512Comparison()
{
    sha512 a;
    a.hash(std::string("wallet password"));
    sha512 b = a;
    QVERIFY(a == b);
    QVERIFY(!(a != b));
    // First byte, last byte of the first half, and last byte: a comparison that covers just part
    // of the 64 bytes misses at least one of them.
    for (int index : {0, 31, 63}) {
        sha512 c = a;
        // data() gives write access to the stored digest. Flipping one bit in the copy leaves the
        // original as it was.
        c.data()[index] ^= 0x01;
        QVERIFY2(a != c, qPrintable(QString("byte %1").arg(index)));
        QVERIFY(!(a == c));
    }
    QVERIFY(sha512() == sha512());
    QVERIFY(sha512() != a);
}

// Runs with a QCoreApplication, so no display is needed. The .moc file is included because the
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(DigestsTest)
#include "DigestsTest.moc"
