/*
 * Exercises b58enc and b58tobin through two helpers, encode and decode, which own the buffers and
 * hand back values the tests can compare. Tables of fixed cases cover known texts, buffer sizes,
 * widths and refusals; two random tests then check the pair against each other and against a
 * second Base58 built on OpenSSL's BIGNUM. The decoder right-aligns its bytes in the width it is
 * given and reports the data's length separately, so most decoding checks look at both. The tests
 * share no state, and each random one starts a generator of its own from testSeed().
 */
#include "Crypto/Base58.h"
#include "support/TestSeed.h"

#include <QtTest>
#include <cstring>
#include <openssl/bn.h>
#include <openssl/evp.h>

// Base58 against published vectors, and the size, width and rejection rules
// that callers of b58enc and b58tobin rely on.

namespace {

// Decodes into a buffer of the given width; returns the bytes, the size
// reported and whether the call succeeded. Bytes after the width are guard
// bytes that must stay untouched.
struct Decoded {
    bool ok;
    // The whole buffer, the eight guard bytes included; callers cut it at the width.
    QByteArray bytes;
    // The length of the data the text stands for, leading "1"s counted. It can be smaller or
    // larger than the width.
    size_t size;
};

// A textLength of 0 makes b58tobin find the end of the text by itself, so it fits only text that
// ends at its first NUL.
Decoded decode(const QByteArray& text, int width, size_t textLength)
{
    QByteArray buffer(width + 8, char(0xA5));
    // Goes in as the width of the output and comes back as the length of the data.
    size_t size = size_t(width);
    bool ok = b58tobin(buffer.data(), &size, text.constData(), textLength);
    return {ok, buffer, size};
}

QByteArray encode(const QByteArray& data)
{
    char out[512];
    size_t size = sizeof out;
    if (!b58enc(out, &size, data.constData(), size_t(data.size())))
        return "<failed>";
    // The size b58enc reports counts the terminating NUL, which is dropped here. The "<failed>"
    // above cannot pass for a result, since "<" is no Base58 digit.
    return QByteArray(out, int(size) - 1);
}

QByteArray doubleSha256(const QByteArray& data)
{
    unsigned char once[32], twice[32];
    EVP_Digest(data.constData(), size_t(data.size()), once, nullptr, EVP_sha256(), nullptr);
    // The second round hashes the 32 raw bytes of the first, not their hex text.
    EVP_Digest(once, sizeof once, twice, nullptr, EVP_sha256(), nullptr);
    return QByteArray(reinterpret_cast<const char*>(twice), 32);
}

const char ALPHABET[] = "123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz";

// Base58 by OpenSSL's big numbers: the leading zero bytes as "1", then the
// value's digits.
QByteArray bignumEncode(const QByteArray& data)
{
    // A number does not keep its leading zero bytes, so they are counted beforehand. For 000061
    // that is two, and the value 97 = 1 * 58 + 39 gives the digits "2" and "g", together "112g".
    int zeros = 0;
    while (zeros < data.size() && data[zeros] == '\0')
        ++zeros;
    BIGNUM* value = BN_bin2bn(reinterpret_cast<const unsigned char*>(data.constData()), data.size(), nullptr);
    QByteArray digits;
    // BN_div_word divides value in place and returns the remainder, so the digits come lowest
    // first and are put in front. A value of zero gives no digit at all, which leaves only the
    // "1"s for data of nothing but zero bytes.
    while (!BN_is_zero(value))
        digits.prepend(ALPHABET[BN_div_word(value, 58)]);
    BN_free(value);
    return QByteArray(zeros, '1') + digits;
}

// The value of a Base58 text as big-endian bytes from its first non-zero
// one, and its count of leading "1".
QByteArray bignumDecode(const QByteArray& text, int* ones)
{
    BIGNUM* value = BN_new();
    *ones = 0;
    while (*ones < text.size() && text[*ones] == '1')
        ++*ones;
    // Leading "1"s pass through here too, but they are the digit 0 and leave a value of zero
    // unchanged.
    for (char c : text) {
        BN_mul_word(value, 58);
        // The digit is the character's place in ALPHABET. The text must hold nothing else, because
        // strchr finds no place for a foreign character; randomAgainstBignum draws its texts from
        // ALPHABET alone.
        BN_add_word(value, static_cast<BN_ULONG>(std::strchr(ALPHABET, c) - ALPHABET));
    }
    // Zero has no bytes, so a text made only of "1"s gives an empty array, and its length shows in
    // ones alone.
    QByteArray bytes(BN_num_bytes(value), '\0');
    BN_bn2bin(value, reinterpret_cast<unsigned char*>(bytes.data()));
    BN_free(value);
    return bytes;
}

} // namespace

class Base58Test : public QObject {
    Q_OBJECT

private slots:
    void vectors_data();
    void vectors();
    void encodeBufferSize();
    void decodeWidthAndSize_data();
    void decodeWidthAndSize();
    void decodeRejects_data();
    void decodeRejects();
    void decodeReadsOnlyTheGivenLength();
    void privateKeyText();
    void randomRoundTrips();
    void randomAgainstBignum();
};

// The rows ff and 0100, and ffffffff and 0100000000, lie on either side of a byte boundary: 255 =
// 4 * 58 + 23 is "5Q" and 256 = 4 * 58 + 24 is "5R". The last row uses each of the 58 digits once,
// in order.
void Base58Test::vectors_data()
{
    QTest::addColumn<QByteArray>("hex");
    QTest::addColumn<QByteArray>("text");
    const struct {
        const char* hex;
        const char* text;
    } rows[] = {
        {"", ""},
        {"61", "2g"},
        {"626262", "a3gV"},
        {"636363", "aPEr"},
        {"73696d706c792061206c6f6e6720737472696e67", "2cFupjhnEsSn59qHXstmK2ffpLv2"},
        {"00eb15231dfceb60925886b67d065299925915aeb172c06647", "1NS17iag9jJgTHD1VXjvLCEnZuQ3rJDE9L"},
        {"516b6fcd0f", "ABnLTmg"},
        {"bf4f89001e670274dd", "3SEo3LWLoPntC"},
        {"572e4794", "3EFU7m"},
        {"ecac89cad93923c02321", "EJDM8drfXA6uyA"},
        {"10c8511e", "Rt5zm"},
        {"00", "1"},
        {"00000000000000000000", "1111111111"},
        {"000061", "112g"},
        {"ff", "5Q"},
        {"0100", "5R"},
        {"ffffffff", "7YXq9G"},
        {"0100000000", "7YXq9H"},
        {"000111d38e5fc9071ffcd20b4a763cc9ae4f252bb4e48fd66a835e252ada93ff480d6dd43dc62a641155a5",
            "123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz"},
    };
    for (const auto& row : rows)
        QTest::addRow("%.20s", row.text[0] ? row.text : "empty") << QByteArray(row.hex) << QByteArray(row.text);
}

// Both directions; the decoder is given exactly the width of the data, so
// the size it reports is the data length.
void Base58Test::vectors()
{
    QFETCH(QByteArray, hex);
    QFETCH(QByteArray, text);
    const QByteArray data = QByteArray::fromHex(hex);
    QCOMPARE(encode(data), text);

    Decoded d = decode(text, data.size(), size_t(text.size()));
    QVERIFY(d.ok);
    QCOMPARE(d.bytes.left(data.size()).toHex(), hex);
    QCOMPARE(d.size, size_t(data.size()));
}

// The size passed in is the room in out, terminator included; the size passed back is what is
// needed, on failure as well. A caller can thus ask with 0 and come back with 7: six characters
// for "11a3gV" and the NUL.
void Base58Test::encodeBufferSize()
{
    const QByteArray data = QByteArray::fromHex("0000626262"); // "11a3gV"
    char out[16];
    memset(out, 'x', sizeof out);

    size_t size = 6; // no room for the terminator
    QVERIFY(!b58enc(out, &size, data.constData(), size_t(data.size())));
    QCOMPARE(size, size_t(7));

    size = 0;
    QVERIFY(!b58enc(out, &size, data.constData(), size_t(data.size())));
    QCOMPARE(size, size_t(7));

    size = 7;
    QVERIFY(b58enc(out, &size, data.constData(), size_t(data.size())));
    QCOMPARE(size, size_t(7));
    QCOMPARE(QByteArray(out, 7), QByteArray("11a3gV\0", 7));
    // Stayed as memset left it, so nothing was written past the seven bytes.
    QCOMPARE(out[7], 'x');

    // Empty data still needs room for the terminator. out[0] holds the "1" of the call before, so
    // the NUL found there is newly written.
    size = 1;
    QVERIFY(b58enc(out, &size, "", 0));
    QCOMPARE(size, size_t(1));
    QCOMPARE(out[0], '\0');
}

// The width decides only how the bytes are padded on the left, while size follows the text: "112g"
// is one byte of value and two leading "1"s, so 3 at any width. "111" succeeds in two bytes with a
// size of 3, so success alone does not tell a caller that the data had the length it expected.
void Base58Test::decodeWidthAndSize_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("size");

    QTest::newRow("empty") << QByteArray("") << 37 << QByteArray(37, '\0') << 0;
    QTest::newRow("right-aligned") << QByteArray("2g") << 4 << QByteArray::fromHex("00000061") << 1;
    QTest::newRow("leading ones counted") << QByteArray("112g") << 4 << QByteArray::fromHex("00000061") << 3;
    QTest::newRow("ones only") << QByteArray("111") << 2 << QByteArray(2, '\0') << 3;
    QTest::newRow("ones beyond width") << QByteArray("1111") << 2 << QByteArray(2, '\0') << 4;
    // Only leading "1"s count as bytes. Here the "1" follows a "2" and is a plain zero digit: 1 *
    // 58 + 0 = 0x3a, a single byte.
    QTest::newRow("inner one is a zero digit") << QByteArray("21") << 2 << QByteArray::fromHex("003a") << 1;
    QTest::newRow("exact fit") << QByteArray("5Q") << 1 << QByteArray::fromHex("ff") << 1;
    QTest::newRow("exact fit odd width") << QByteArray("7YXq9G") << 5 << QByteArray::fromHex("00ffffffff") << 4;
    QTest::newRow("width zero") << QByteArray("1") << 0 << QByteArray() << 1;
}

void Base58Test::decodeWidthAndSize()
{
    QFETCH(QByteArray, text);
    QFETCH(int, width);
    QFETCH(QByteArray, bytes);
    QFETCH(int, size);
    // Each row runs twice, once with the length given and once with 0, and both must give the same
    // result.
    for (size_t length : {size_t(text.size()), size_t(0)}) {
        Decoded d = decode(text, width, length);
        QVERIFY(d.ok);
        QCOMPARE(d.bytes.left(width).toHex(), bytes.toHex());
        QCOMPARE(d.bytes.mid(width), QByteArray(8, char(0xA5)));
        QCOMPARE(d.size, size_t(size));
    }
}

void Base58Test::decodeRejects_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("width");

    // The first four are the characters Base58 leaves out; "/", ":", "@", "[", "`" and "{" are the
    // direct neighbours of the ASCII ranges of digits and letters, where a range check that is off
    // by one would let them in.
    for (const char* c : {"0", "O", "I", "l", "+", "/", " ", "\n", "@", "[", "`", "{", ":"})
        QTest::addRow("character '%s'", c) << QByteArray(c) << 4;
    // Bytes from 0x80 up are negative where char is signed, and must not be used as such to look
    // up a digit.
    for (int c : {0x80, 0xB1, 0xFF})
        QTest::addRow("byte %02x", c) << QByteArray(1, char(c)) << 4;
    QTest::newRow("bad after good") << QByteArray("2g0") << 4;
    QTest::newRow("bad after ones") << QByteArray("11I") << 4;
    // With its length given, a text does not end at a NUL: the NUL is a bad character like others.
    // The literal is split because "\02" would be read as one octal escape.
    QTest::newRow("embedded NUL") << QByteArray("2g\0"
                                                "2",
                                         4)
                                  << 4;
    QTest::newRow("one past one byte") << QByteArray("5R") << 1;
    QTest::newRow("one past four bytes") << QByteArray("7YXq9H") << 4;
    QTest::newRow("three bytes into two") << QByteArray("a3gV") << 2;
    // The counterpart of "width zero" above: "1" has no value to store and fits into no bytes, "2"
    // has the value 1 and does not.
    QTest::newRow("digit into no bytes") << QByteArray("2") << 0;
}

void Base58Test::decodeRejects()
{
    QFETCH(QByteArray, text);
    QFETCH(int, width);
    Decoded d = decode(text, width, size_t(text.size()));
    QVERIFY(!d.ok);
    // A refused text leaves the output as it was, even when good digits came before the bad one.
    QCOMPARE(d.bytes, QByteArray(width + 8, char(0xA5)));
}

void Base58Test::decodeReadsOnlyTheGivenLength()
{
    // Only the first two characters belong to the text; the rest would not
    // fit into one byte.
    const QByteArray text("5Qzzzz");
    Decoded d = decode(text, 1, 2);
    QVERIFY(d.ok);
    QCOMPARE(d.bytes.left(1).toHex(), QByteArray("ff"));

    // A null text of length 0 is the empty text.
    unsigned char out[4] = {1, 2, 3, 4};
    // The array starts with non-zero bytes, so the zeros compared below must come from the call.
    size_t size = sizeof out;
    QVERIFY(b58tobin(out, &size, nullptr, 0));
    QCOMPARE(size, size_t(0));
    QCOMPARE(QByteArray(reinterpret_cast<char*>(out), 4), QByteArray(4, '\0'));
}

// A well-known development key: version byte 0x80, the key, and the first
// four bytes of its double SHA-256 as checksum.
void Base58Test::privateKeyText()
{
    const QByteArray wif("5KQwrPbwdL6PhXujxW37FSSQZ1JiwsST4cqQzDeyXtP79zkvFD3");
    // 37 is one version byte, 32 of key and four of checksum. The reported size must match it too,
    // since a shorter value would be padded on the left and still succeed.
    Decoded d = decode(wif, 37, 0);
    QVERIFY(d.ok);
    QCOMPARE(d.size, size_t(37));
    const QByteArray payload = d.bytes.left(37);
    QCOMPARE(payload.toHex(), QByteArray("80d2653ff7cbb2d8ff129ac27ef5781ce68b2558c41a74af1f2ddca635cbeef07daa08644a"));
    QCOMPARE(payload.right(4), doubleSha256(payload.left(33)).left(4));
    QCOMPARE(encode(payload), wif);
}

void Base58Test::randomRoundTrips()
{
    std::mt19937_64 rng(testSeed());
    for (int round = 0; round < 2000; ++round) {
        int zeros = int(rng() % 4);
        QByteArray data = QByteArray(zeros, '\0') + randomBytes(rng, int(rng() % 80));
        QByteArray text = encode(data);
        // Checks only for at least this many "1"s, as the random bytes may start with zeros of
        // their own.
        QVERIFY(text.startsWith(QByteArray(zeros, '1')));

        // Up to three bytes wider than the data: the padding shows in the bytes but not in the
        // size.
        int width = data.size() + int(rng() % 4);
        Decoded d = decode(text, width, size_t(text.size()));
        QVERIFY(d.ok);
        QCOMPARE(d.bytes.left(width).toHex(), (QByteArray(width - data.size(), '\0') + data).toHex());
        QCOMPARE(d.size, size_t(data.size()));
    }
}

// Encoding and decoding against OpenSSL's big numbers, the width of the
// decoding at, just below and just above the value's length.
void Base58Test::randomAgainstBignum()
{
    std::mt19937_64 rng(testSeed());
    for (int round = 0; round < 2000; ++round) {
        const QByteArray data = QByteArray(int(rng() % 4), '\0') + randomBytes(rng, int(rng() % 90));
        QCOMPARE(encode(data), bignumEncode(data));

        QByteArray text;
        for (int i = int(rng() % 120); i > 0; --i)
            text += ALPHABET[rng() % 58];
        // Random digits seldom start with "1", so about a quarter of the texts get up to three in
        // front.
        if (rng() % 4 == 0)
            text.prepend(QByteArray(int(rng() % 4), '1'));
        int ones = 0;
        const QByteArray value = bignumDecode(text, &ones);
        // The width is one less than the value's length, equal to it or one more. An empty value
        // would give -1, hence the floor of 0, where the decoding still succeeds.
        const int width = std::max(0, value.size() + int(rng() % 3) - 1);
        const Decoded d = decode(text, width, size_t(text.size()));
        // Only the value has to fit. The leading "1"s are added to the size below but take no room
        // in the width.
        QCOMPARE(d.ok, value.size() <= width);
        if (d.ok) {
            QCOMPARE(d.bytes.left(width).toHex(), (QByteArray(width - value.size(), '\0') + value).toHex());
            QCOMPARE(d.size, size_t(value.size() + ones));
        }
        // Outside the if on purpose: the guard bytes must survive a refused text as well.
        QCOMPARE(d.bytes.mid(width), QByteArray(8, char(0xA5)));
    }
}

QTEST_GUILESS_MAIN(Base58Test)
#include "Base58Test.moc"
