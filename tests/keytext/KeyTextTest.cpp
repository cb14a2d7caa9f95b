/*
 * Checks the EOS key texts that eos_key reads and writes, and compares the curve points it gives
 * with those libsecp256k1 derives from the same private key. The helpers build WIF-like texts with
 * a chosen version or length, so that a row can break one rule while its checksum stays right. A
 * method ending in _data fills the rows for the test of the same name, which then runs once a row.
 * The secp256k1 context made in initTestCase() is shared by the tests and freed after the last
 * one.
 */
#include "Crypto/Base58.h"
#include "Crypto/EosKey.h"
#include "Crypto/Ripemd160.h"
#include "Crypto/Sha256.h"
#include "Crypto/uECC.h"

#include "support/AllFilesInUse.h"

#include <QtTest>

#include <secp256k1.h>

#include <cstring>
#include <optional>
#include <random>
#include <vector>

namespace {

// The well-known public development key pair of EOS.
const char* DEV_WIF = "5KQwrPbwdL6PhXujxW37FSSQZ1JiwsST4cqQzDeyXtP79zkvFD3";
const char* DEV_PUBLIC = "EOS6MRyAjQq8ud7hVNYcfnVPJqcVpscN5So8BhtHuGYqET5GDW5CV";
// The 32 key bytes inside DEV_WIF, in lower case as QByteArray::toHex() writes them, since the hex
// texts are compared character by character.
const char* DEV_KEY_HEX = "d2653ff7cbb2d8ff129ac27ef5781ce68b2558c41a74af1f2ddca635cbeef07d";

// Works for any container with data() and size(). An empty container gives an empty text, which is
// what the tests expect for a refused input.
template<typename Bytes> QByteArray hex(const Bytes& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size())).toHex();
}

std::string base58(const std::vector<unsigned char>& payload)
{
    // b58enc ends the text with a zero, on which the std::string made from it relies. The longest
    // payload here, a signature's 69 bytes, needs 94 digits, so 200 characters leave ample room.
    char text[200];
    size_t size = sizeof text;
    return b58enc(text, &size, payload.data(), payload.size()) ? std::string(text) : std::string();
}

// A WIF-like text: version, key bytes, optional extra bytes, and the first
// four bytes of SHA-256 applied twice to all of them.
std::string wif(uint8_t version, const QByteArray& key, const QByteArray& extra = QByteArray())
{
    std::vector<unsigned char> payload {version};
    payload.insert(payload.end(), key.begin(), key.end());
    payload.insert(payload.end(), extra.begin(), extra.end());
    uint8_t once[32], twice[32];
    sha256_Raw(payload.data(), payload.size(), once);
    sha256_Raw(once, 32, twice);
    // The checksum is added after hashing, so it does not cover itself. A 32-byte key gives 1 + 32
    // + 4 = 37 bytes, and one extra byte makes it 38.
    payload.insert(payload.end(), twice, twice + 4);
    return base58(payload);
}

} // namespace

class KeyTextTest : public QObject {
    Q_OBJECT

private:
    secp256k1_context* lib = nullptr;

    // Gives the library's own answer in hex, against which the eos_key results are compared. The
    // text is empty for a key of the wrong length, for zero and for a value at or above the order
    // of the curve. The length is tested first, because the library reads 32 bytes whatever the
    // container holds.
    QByteArray libPublicKey(const SecretBytes& key, bool compressed)
    {
        secp256k1_pubkey pk;
        if (key.size() != 32 || !secp256k1_ec_pubkey_create(lib, &pk, key.data()))
            return QByteArray();
        uint8_t bytes[65];
        size_t size = sizeof bytes;
        secp256k1_ec_pubkey_serialize(
            lib, bytes, &size, &pk, compressed ? SECP256K1_EC_COMPRESSED : SECP256K1_EC_UNCOMPRESSED);
        // The uncompressed form starts with a format byte, 0x04, that eos_key leaves out: of the
        // 65 bytes the last 64, x and y, are kept. The compressed form keeps its leading 02 or 03,
        // 33 bytes in all.
        return compressed ? QByteArray((char*)bytes, 33).toHex() : QByteArray((char*)bytes + 1, 64).toHex();
    }

private slots:
    void initTestCase() { lib = secp256k1_context_create(SECP256K1_CONTEXT_SIGN); }
    void cleanupTestCase() { secp256k1_context_destroy(lib); }

    void developmentPair()
    {
        const SecretBytes key = eos_key::get_private_key_by_wif(DEV_WIF);
        QCOMPARE(hex(key), QByteArray(DEV_KEY_HEX));
        QCOMPARE(QByteArray::fromStdString(eos_key::get_eos_public_key_by_wif(DEV_WIF)), QByteArray(DEV_PUBLIC));
        QCOMPARE(hex(eos_key::get_public_key_char(DEV_PUBLIC)), libPublicKey(key, true));
        QCOMPARE(hex(eos_key::get_public_key_by_eos_pub(DEV_PUBLIC)), libPublicKey(key, false));
    }

    void newKeysRoundTrip()
    {
        // The keys are drawn at random, so several are tried: a fault that depends on the key's
        // value may not show with the first one.
        for (int i = 0; i < 20; ++i) {
            const eos_key k;
            QCOMPARE(int(k.wif_private_key.size()), 51);
            QCOMPARE(k.wif_private_key[0], '5');
            QCOMPARE(int(k.eos_public_key.size()), 53);
            QCOMPARE(QByteArray::fromStdString(k.eos_public_key.substr(0, 3)), QByteArray("EOS"));
            QCOMPARE(hex(k.public_key), libPublicKey(k.private_key, false));
            // The view borrows the characters of k and must not outlive it. Inside the loop this
            // name hides the helper wif().
            const std::string_view wif(k.wif_private_key.data(), k.wif_private_key.size());
            QCOMPARE(hex(eos_key::get_private_key_by_wif(wif)), hex(k.private_key));
            QCOMPARE(eos_key::get_eos_public_key_by_wif(wif), k.eos_public_key);
            QCOMPARE(hex(eos_key::get_public_key_by_eos_pub(k.eos_public_key)), hex(k.public_key));
        }
    }

    void wifDecoding_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("privateKey");
        QTest::addColumn<QByteArray>("publicText");
        const QByteArray key = QByteArray::fromHex(DEV_KEY_HEX);
        const QByteArray zeroKey(32, 0);
        const QByteArray order =
            QByteArray::fromHex("fffffffffffffffffffffffffffffffebaaedce6af48a03bbfd25e8cd0364141");
        QByteArray damaged = DEV_WIF;
        // Index 50 is the last of the 51 characters. Turning its 3 into a 4 raises the encoded
        // number by one, which changes the checksum at the end and leaves the key bytes alone.
        damaged[50] = '4';

        QTest::newRow("development key") << QByteArray(DEV_WIF) << QByteArray(DEV_KEY_HEX) << QByteArray(DEV_PUBLIC);
        // Only checksum bytes change: no private key, but the public key is
        // still derived, as neither version nor checksum is read for it.
        QTest::newRow("damaged checksum") << damaged << QByteArray() << QByteArray(DEV_PUBLIC);
        // The checksum is made over version 0x81, so it is right and the version alone is at
        // fault.
        QTest::newRow("wrong version") << QByteArray::fromStdString(wif(0x81, key)) << QByteArray()
                                       << QByteArray(DEV_PUBLIC);
        // An extra byte 01 after the key marks a WIF whose public key is to be used compressed.
        // Its 38 bytes take 52 digits instead of 51, and neither a private nor a public key is
        // given for it.
        const QByteArray compressedKeyWif = QByteArray::fromStdString(wif(0x80, key, QByteArray(1, 1)));
        QCOMPARE(compressedKeyWif.size(), 52);
        QTest::newRow("compressed-key WIF") << compressedKeyWif << QByteArray() << QByteArray();
        // The digit 0 is not in the Base58 alphabet.
        QTest::newRow("not Base58") << QByteArray("5KQwrPbwdL6PhXujxW37FSSQZ1JiwsST4cqQzDeyXtP79zkv0D3") << QByteArray()
                                    << QByteArray();
        // These two bytes are negative where char is signed; they have to be refused as digits
        // like other characters outside the alphabet.
        QTest::newRow("byte above 0x7f") << QByteArray("5KQwrPbwdL6PhXujxW37FSSQZ1JiwsST4cqQzDeyXtP79zkv\xc3\xa9")
                                         << QByteArray() << QByteArray();
        QTest::newRow("empty") << QByteArray() << QByteArray() << QByteArray();
        // The last six characters are missing. The remaining 45 digits hold at most 33 bytes,
        // short of the 37 that a WIF has.
        QTest::newRow("short value") << QByteArray("5KQwrPbwdL6PhXujxW37FSSQZ1JiwsST4cqQzDeyXtP79") << QByteArray()
                                     << QByteArray();
        // A checksum-valid WIF of no valid key: its bytes are returned, but no
        // public key can be derived from them.
        QTest::newRow("key zero") << QByteArray::fromStdString(wif(0x80, zeroKey)) << zeroKey.toHex() << QByteArray();
        // The order n is the first value too large for a private key; the largest valid key is n -
        // 1.
        QTest::newRow("key n") << QByteArray::fromStdString(wif(0x80, order)) << order.toHex() << QByteArray();
    }
    void wifDecoding()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, privateKey);
        QFETCH(QByteArray, publicText);
        QCOMPARE(hex(eos_key::get_private_key_by_wif(text.toStdString())), privateKey);
        QCOMPARE(QByteArray::fromStdString(eos_key::get_eos_public_key_by_wif(text.toStdString())), publicText);
    }

    void publicTextDecoding_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("decodes");
        QByteArray otherChecksum = DEV_PUBLIC;
        // Index 52 is the last character. V becomes W, the next digit, so the number rises by one
        // and the key bytes in front of the checksum stay as they were.
        otherChecksum[52] = 'W';
        QByteArray otherPrefix = DEV_PUBLIC;
        otherPrefix.replace(0, 3, "PUB");
        QTest::newRow("development key") << QByteArray(DEV_PUBLIC) << true;
        QTest::newRow("checksum not verified") << otherChecksum << true;
        QTest::newRow("prefix not read") << otherPrefix << true;
        // The text is shorter than the three-character prefix that has to be skipped.
        QTest::newRow("two characters") << QByteArray("EO") << false;
        QTest::newRow("not Base58") << QByteArray("EOS6MRyAjQq8ud7hVNYcfnVPJqcVpscN5So8BhtHuGYqET5GDW5C0") << false;
        // Four more digits multiply the value by 58^4, over 11 million, and so push it past 37
        // bytes: 33 of the key and 4 of the checksum.
        QTest::newRow("value above 37 bytes") << QByteArray(DEV_PUBLIC) + "zzzz" << false;
    }
    void publicTextDecoding()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, decodes);
        const SecretBytes key = eos_key::get_private_key_by_wif(DEV_WIF);
        // The rows that decode differ from DEV_PUBLIC in parts that are not read, so they share
        // one expected key.
        const QByteArray expected = decodes ? libPublicKey(key, true) : QByteArray();
        QCOMPARE(hex(eos_key::get_public_key_char(text.toStdString())), expected);
        QCOMPARE(eos_key::get_public_key_by_eos_pub(text.toStdString()).empty(), !decodes);
    }

    // "SIG_K1_" and Base58 of header (31 + id), r, s and the RIPEMD-160
    // checksum over those 65 bytes and "K1": 101 characters for any signature.
    void signatureTextsHave101Characters()
    {
        const SecretBytes key = eos_key::get_private_key_by_wif(DEV_WIF);
        for (int i = 0; i < 50; ++i) {
            uint8_t digest[32], signature[64];
            // The sum wraps at 256: for i = 49 and j = 0 it is 1519, stored as 239. As 31 is odd,
            // the 50 digests all start with different bytes.
            for (int j = 0; j < 32; ++j)
                digest[j] = uint8_t(i * 31 + j);
            const int id = uECC_sign_forbc(key.data(), digest, signature);
            QVERIFY(id >= 0);
            std::vector<unsigned char> payload {uint8_t(31 + id)};
            payload.insert(payload.end(), signature, signature + 64);
            // The letters K1 go into the checksum but not into the text, so they are added to a
            // copy of the payload.
            std::vector<unsigned char> checked = payload;
            checked.push_back('K');
            checked.push_back('1');
            const unsigned char* checksum = RMD(checked.data(), uint32_t(checked.size()));
            payload.insert(payload.end(), checksum, checksum + 4);
            // The 69 bytes of header, signature and checksum take 94 digits, and the prefix adds
            // 7.
            QCOMPARE(int(("SIG_K1_" + base58(payload)).size()), 101);
        }
    }

    void newKeyEmptyWithoutRandomSource()
    {
        // The optional lets the key be made while full exists and examined after full is gone.
        std::optional<eos_key> drawn;
        {
            const AllFilesInUse full;
            // Without this check a guard that did not take hold would let an ordinary key be
            // drawn, and the checks below would fail for a misleading reason.
            QVERIFY(full.holds());
            drawn.emplace();
        }
        const eos_key& k = *drawn;
        QVERIFY(k.wif_private_key.empty());
        QVERIFY(k.eos_public_key.empty());
        QVERIFY(k.private_key.empty());
        QVERIFY(k.public_key.empty());
    }
};

QTEST_GUILESS_MAIN(KeyTextTest)
#include "KeyTextTest.moc"
