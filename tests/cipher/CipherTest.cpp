/*
 * Checks AES-128-CBC at three levels: the block functions that work on an AES_ctx, the hardware
 * decryption functions called directly, and the wallet functions keyed by a sha512 value.
 * Published vectors anchor the block layer, and opensslCbc supplies the expected result for random
 * input. The helpers cut a buffer into several calls, because the context carries the chaining
 * block from one call to the next and an error there shows only across a cut. Random input comes
 * from generators seeded through testSeed(), so an equal seed gives equal data. Wallet tests
 * complete the plaintext with zeros themselves before asking OpenSSL, which runs here without
 * padding.
 */
#include "Crypto/Aes.h"
#include "Crypto/AesNi.h"
#include "Crypto/CpuFeatures.h"
#include "Crypto/WalletCipher.h"
#include "support/TestSeed.h"

#include <QtTest>
#include <openssl/evp.h>

// AES-128-CBC against the published vectors and OpenSSL, and the layout of
// the wallet cipher text.

namespace {

// One-shot reference for both directions. The data must be whole blocks: padding is off and no
// final call is made, so a partial block would be missing from the result.
QByteArray opensslCbc(bool encrypt, const QByteArray& key, const QByteArray& iv, const QByteArray& data)
{
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    // The spare block is room for the update call, which may need more space than its input; the
    // result is cut to what was written.
    QByteArray out(data.size() + 16, '\0');
    int written = 0;
    bool ok =
        EVP_CipherInit_ex(ctx, EVP_aes_128_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key.constData()),
            reinterpret_cast<const unsigned char*>(iv.constData()), encrypt ? 1 : 0) &&
        EVP_CIPHER_CTX_set_padding(ctx, 0) &&
        EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &written,
            reinterpret_cast<const unsigned char*>(data.constData()), data.size());
    EVP_CIPHER_CTX_free(ctx);
    // On failure the marker text is returned, which matches no expected value and so shows up in
    // the failed comparison.
    return ok ? out.left(written) : QByteArray("<openssl failed>");
}

// Works for both the plain vector and the secret text type. The explicit length keeps zero bytes,
// which cipher text and padding contain.
template<typename Bytes> QByteArray bytesOf(const Bytes& v)
{
    return QByteArray(v.data(), int(v.size()));
}
std::vector<char> vectorOf(const QByteArray& a)
{
    return std::vector<char>(a.begin(), a.end());
}
SecretText secretOf(const QByteArray& a)
{
    return SecretText(a.begin(), a.end());
}

// Fills the key bytes directly from the generator, one draw a byte, instead of hashing a password.
sha512 randomKeyMaterial(std::mt19937_64& rng)
{
    sha512 key;
    for (size_t i = 0; i < sha512::size; ++i)
        key.data()[i] = uint8_t(rng());
    return key;
}

// This helper and the next restate which bytes the wallet functions take. The reference gets its
// key this way, so a changed split in the wallet code shows as a mismatch.
QByteArray aesKeyOf(const sha512& key)
{
    return QByteArray(reinterpret_cast<const char*>(key.data()), 16);
}
QByteArray ivOf(const sha512& key)
{
    return QByteArray(reinterpret_cast<const char*>(key.data()) + 32, 16);
}

// Rounds up to a multiple of 16: 17 gives 32 / 16 * 16 = 32, 16 stays 16, and 0 stays 0.
int wholeBlocks(int length)
{
    return (length + 15) / 16 * 16;
}

// Runs the block layer over the buffer in calls cut at the given block counts.
QByteArray blockLayer(bool encrypt, const QByteArray& key, const QByteArray& iv, QByteArray data,
    const QVector<int>& cutBlocks, QByteArray* ivAfter)
{
    AES_ctx ctx;
    AES_init_ctx_iv(
        &ctx, reinterpret_cast<const uint8_t*>(key.constData()), reinterpret_cast<const uint8_t*>(iv.constData()));
    // The array came in by value, and data() detaches it from the caller's copy, so the in-place
    // work below cannot alter the caller's input.
    uint8_t* buf = reinterpret_cast<uint8_t*>(data.data());
    int from = 0;
    QVector<int> cuts = cutBlocks;
    // The end of the data is the last cut, so an empty list means one call over everything. With
    // four blocks and a cut at 1, the calls cover one and three blocks.
    cuts.append(data.size() / 16);
    for (int cut : cuts) {
        // Cuts must be in ascending order, or the difference turns negative and becomes a huge
        // unsigned length. Equal cuts are fine and give a call of length zero.
        uint32_t length = uint32_t(16 * (cut - from));
        if (encrypt)
            AES_CBC_encrypt_buffer(&ctx, buf + 16 * from, length);
        else
            AES_CBC_decrypt_buffer(&ctx, buf + 16 * from, length);
        from = cut;
    }
    // Hands back the chaining block left in the context, which is what a following call would
    // continue from.
    if (ivAfter)
        *ivAfter = QByteArray(reinterpret_cast<const char*>(ctx.iv), 16);
    return data;
}

// Decrypts out of place, in two calls cut after the given block count; the
// source must come through unchanged.
QByteArray decryptOutOfPlace(const QByteArray& key, const QByteArray& iv, const QByteArray& cipher, int cutBlock)
{
    AES_ctx ctx;
    AES_init_ctx_iv(
        &ctx, reinterpret_cast<const uint8_t*>(key.constData()), reinterpret_cast<const uint8_t*>(iv.constData()));
    const QByteArray source = cipher;
    QByteArray out(cipher.size(), '\0');
    const auto* in = reinterpret_cast<const uint8_t*>(source.constData());
    auto* to = reinterpret_cast<uint8_t*>(out.data());
    const int cut = 16 * cutBlock;
    // Both calls share the context. A chaining block lost between them would spoil the first block
    // after the cut.
    AES_CBC_decrypt(&ctx, in, to, uint32_t(cut));
    AES_CBC_decrypt(&ctx, in + cut, to + cut, uint32_t(cipher.size() - cut));
    return source == cipher ? out : QByteArray("<source changed>");
}

} // namespace

// Private slots are the tests, run by Qt Test in the order declared; a slot ending in _data fills
// the rows for the test of the same name.
class CipherTest : public QObject {
    Q_OBJECT

private slots:
    void publishedVectors_data();
    void publishedVectors();
    void blockLayerRandom();
    void blockLayerRoundsUpToWholeBlocks();
    void decryptGroupTails_data();
    void decryptGroupTails();
    void hardwareDecryption_data();
    void hardwareDecryption();
    void cipherTextLayout_data();
    void cipherTextLayout();
    void walletCipherRandom();
    void reencryptOverEarlierCipherText_data();
    void reencryptOverEarlierCipherText();
    void decryptKeepsPartialTail_data();
    void decryptKeepsPartialTail();
    void keyMaterialBytes_data();
    void keyMaterialBytes();
};

void CipherTest::publishedVectors_data()
{
    // The columns are raw bytes, not hex text; the test turns them into hex only when comparing,
    // to get readable failures.
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("iv");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("cipher");

    // NIST SP 800-38A, F.2.1 and F.2.2 (CBC-AES128).
    QTest::newRow("SP 800-38A CBC-AES128") << QByteArray::fromHex("2b7e151628aed2a6abf7158809cf4f3c")
                                           << QByteArray::fromHex("000102030405060708090a0b0c0d0e0f")
                                           << QByteArray::fromHex("6bc1bee22e409f96e93d7e117393172a"
                                                                  "ae2d8a571e03ac9c9eb76fac45af8e51"
                                                                  "30c81c46a35ce411e5fbc1191a0a52ef"
                                                                  "f69f2445df4f9b17ad2b417be66c3710")
                                           << QByteArray::fromHex("7649abac8119b246cee98e9b12e9197d"
                                                                  "5086cb9b507219ee95db113a917678b2"
                                                                  "73bed6b8e3c1743b7116e69e22229516"
                                                                  "3ff1caa1681fac09120eca307586e1a7");
    // FIPS 197, Appendix B and Appendix C.1: one block, so CBC with a zero
    // initialisation vector is the bare cipher.
    QTest::newRow("FIPS 197 appendix B") << QByteArray::fromHex("2b7e151628aed2a6abf7158809cf4f3c")
                                         << QByteArray(16, '\0')
                                         << QByteArray::fromHex("3243f6a8885a308d313198a2e0370734")
                                         << QByteArray::fromHex("3925841d02dc09fbdc118597196a0b32");
    QTest::newRow("FIPS 197 appendix C.1")
        << QByteArray::fromHex("000102030405060708090a0b0c0d0e0f") << QByteArray(16, '\0')
        << QByteArray::fromHex("00112233445566778899aabbccddeeff")
        << QByteArray::fromHex("69c4e0d86a7b0430d8cdb78070b4c55a");
}

void CipherTest::publishedVectors()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, iv);
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, cipher);
    const int blocks = plain.size() / 16;
    // Cut 0 stands for a single call. The four-block vector therefore runs whole and split 1+3,
    // 2+2 and 3+1, the one-block vectors only whole.
    for (int cut = 0; cut < blocks; ++cut) {
        const QVector<int> cuts = cut ? QVector<int> {cut} : QVector<int> {};
        QByteArray ivAfter;
        QCOMPARE(blockLayer(true, key, iv, plain, cuts, &ivAfter).toHex(), cipher.toHex());
        QCOMPARE(ivAfter.toHex(), cipher.right(16).toHex());
        QCOMPARE(blockLayer(false, key, iv, cipher, cuts, &ivAfter).toHex(), plain.toHex());
        // After decryption too, the chaining block is the last cipher block. In place, the
        // plaintext has overwritten it by then, so the code must save it beforehand.
        QCOMPARE(ivAfter.toHex(), cipher.right(16).toHex());
    }
}

void CipherTest::blockLayerRandom()
{
    std::mt19937_64 rng(testSeed());
    for (int round = 0; round < 300; ++round) {
        const QByteArray key = randomBytes(rng, 16);
        const QByteArray iv = randomBytes(rng, 16);
        // Between 0 and 69 blocks, so empty input is covered as well.
        const int blocks = int(rng() % 70);
        const QByteArray plain = randomBytes(rng, 16 * blocks);
        QVector<int> cuts;
        // Up to three cuts anywhere from 0 to the block count. Cuts at the ends or on the same
        // spot produce empty calls, which must leave the chain intact.
        for (int i = int(rng() % 4); i > 0; --i)
            cuts.append(int(rng() % quint64(blocks + 1)));
        // blockLayer computes each length from the previous cut and relies on this order.
        std::sort(cuts.begin(), cuts.end());

        const QByteArray cipher = opensslCbc(true, key, iv, plain);
        QCOMPARE(blockLayer(true, key, iv, plain, cuts, nullptr).toHex(), cipher.toHex());
        QCOMPARE(blockLayer(false, key, iv, cipher, cuts, nullptr).toHex(), plain.toHex());
    }
}

// Decryption works on several blocks at once; every count of blocks left
// over after the full groups, in place and out of place, with the chain
// carried into the next call.
void CipherTest::decryptGroupTails_data()
{
    QTest::addColumn<int>("blocks");
    for (int blocks : {1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 16, 17})
        QTest::addRow("%d blocks", blocks) << blocks;
}

void CipherTest::decryptGroupTails()
{
    QFETCH(int, blocks);
    // Adding the block count gives each row its own key and data.
    std::mt19937_64 rng(testSeed() + quint64(blocks));
    const QByteArray key = randomBytes(rng, 16);
    const QByteArray iv = randomBytes(rng, 16);
    // One block more than the row's count: the first call takes the tested count, and the second
    // decrypts the extra block from the carried chain.
    const QByteArray plain = randomBytes(rng, 16 * (blocks + 1));
    const QByteArray cipher = opensslCbc(true, key, iv, plain);
    QByteArray ivAfter;
    QCOMPARE(blockLayer(false, key, iv, cipher, {blocks}, &ivAfter).toHex(), plain.toHex());
    QCOMPARE(ivAfter.toHex(), cipher.right(16).toHex());
    QCOMPARE(decryptOutOfPlace(key, iv, cipher, blocks).toHex(), plain.toHex());
    QCOMPARE(blockLayer(true, key, iv, plain, {blocks}, nullptr).toHex(), cipher.toHex());
}

// Each hardware decryption against OpenSSL, whichever of them the block
// layer picks on this machine: every count of blocks around their groups,
// in place and out of place, the chain carried into a second call.
void CipherTest::hardwareDecryption_data()
{
    QTest::addColumn<bool>("vaes");
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("AES-NI, in place") << false << true;
    QTest::newRow("AES-NI, out of place") << false << false;
    QTest::newRow("VAES, in place") << true << true;
    QTest::newRow("VAES, out of place") << true << false;
}

void CipherTest::hardwareDecryption()
{
    QFETCH(bool, vaes);
    QFETCH(bool, inPlace);
    // The functions are called directly, without the block layer's choice in between. On a
    // processor that lacks the instructions the call would end the program, so the row is skipped.
    if (!(vaes ? cpuFeatures().vaes : cpuFeatures().aes))
        QSKIP("the processor lacks these instructions, or FERROWICK_CPU asks for portable code");
    const auto decrypt = vaes ? aesCbcDecryptVaes : aesCbcDecryptNi;
    std::mt19937_64 rng(testSeed());
    // Zero blocks is included on purpose: the functions must then leave both the output and the
    // chaining block alone.
    for (int blocks = 0; blocks <= 50; ++blocks) {
        const QByteArray key = randomBytes(rng, 16);
        const QByteArray iv = randomBytes(rng, 16);
        const QByteArray plain = randomBytes(rng, 16 * blocks);
        const QByteArray cipher = opensslCbc(true, key, iv, plain);
        AES_ctx ctx;
        // The ordinary setup supplies the expanded round keys and the starting vector that the
        // hardware functions take as separate arguments.
        AES_init_ctx_iv(
            &ctx, reinterpret_cast<const uint8_t*>(key.constData()), reinterpret_cast<const uint8_t*>(iv.constData()));
        QByteArray source = cipher;
        QByteArray out = inPlace ? QByteArray() : QByteArray(cipher.size(), '\0');
        // A non-const data() gives source its own copy of the bytes, so cipher stays intact as the
        // value to compare with later.
        auto* in = reinterpret_cast<uint8_t*>(source.data());
        auto* to = inPlace ? in : reinterpret_cast<uint8_t*>(out.data());
        const int cut = int(rng() % quint64(blocks + 1));
        // The last argument counts blocks, while the pointers move by bytes, hence the factor 16
        // in the second call only.
        decrypt(ctx.roundKeys, ctx.iv, in, to, size_t(cut));
        decrypt(ctx.roundKeys, ctx.iv, in + 16 * cut, to + 16 * cut, size_t(blocks - cut));
        QCOMPARE((inPlace ? source : out).toHex(), plain.toHex());
        if (!inPlace)
            QCOMPARE(source, cipher);
        // The chaining block must equal the last cipher block, or still be the initial vector when
        // nothing was decrypted.
        QCOMPARE(
            QByteArray(reinterpret_cast<const char*>(ctx.iv), 16).toHex(), (blocks ? cipher.right(16) : iv).toHex());
    }
}

// A length that ends inside a block covers that whole block.
void CipherTest::blockLayerRoundsUpToWholeBlocks()
{
    const QByteArray key = QByteArray::fromHex("2b7e151628aed2a6abf7158809cf4f3c");
    const QByteArray iv = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
    // Two blocks of data are followed by a guard block of 5a bytes, which shows whether a call
    // writes past the block its length ends in.
    QByteArray buffer = QByteArray::fromHex("6bc1bee22e409f96e93d7e117393172a"
                                            "ae2d8a571e03ac9c9eb76fac45af8e51") +
        QByteArray(16, char(0x5A));
    const QByteArray expected = QByteArray::fromHex("7649abac8119b246cee98e9b12e9197d"
                                                    "5086cb9b507219ee95db113a917678b2");

    AES_ctx ctx;
    AES_init_ctx_iv(
        &ctx, reinterpret_cast<const uint8_t*>(key.constData()), reinterpret_cast<const uint8_t*>(iv.constData()));
    // 17 bytes reach one byte into the second block, so 32 bytes are encrypted and the guard
    // stays.
    AES_CBC_encrypt_buffer(&ctx, reinterpret_cast<uint8_t*>(buffer.data()), 17);
    QCOMPARE(buffer.left(32).toHex(), expected.toHex());
    QCOMPARE(buffer.mid(32), QByteArray(16, char(0x5A)));

    // The context has to be set up again, since encryption left the last cipher block in place of
    // the initial vector.
    AES_init_ctx_iv(
        &ctx, reinterpret_cast<const uint8_t*>(key.constData()), reinterpret_cast<const uint8_t*>(iv.constData()));
    // 31 bytes stop one short of the second block's end, and that block is still decrypted in
    // full.
    AES_CBC_decrypt_buffer(&ctx, reinterpret_cast<uint8_t*>(buffer.data()), 31);
    QCOMPARE(buffer.left(32).toHex(), QByteArray("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"));
    QCOMPARE(buffer.mid(32), QByteArray(16, char(0x5A)));
}

void CipherTest::cipherTextLayout_data()
{
    QTest::addColumn<int>("length");
    // The lengths lie on and beside block boundaries, where the split between cipher text and zero
    // tail changes.
    for (int length : {0, 1, 15, 16, 17, 20, 31, 32, 33, 100, 4096})
        QTest::addRow("%d bytes", length) << length;
}

// L bytes give L + 16: the CBC encryption of the zero-completed plaintext,
// then zero bytes to the end.
void CipherTest::cipherTextLayout()
{
    QFETCH(int, length);
    sha512 key;
    key.hash(std::string("correct horse battery staple"));
    QByteArray plain(length, '\0');
    // Letters only, so no plaintext byte can be mistaken for a completing zero.
    for (int i = 0; i < length; ++i)
        plain[i] = char(0x41 + i % 26);

    const QByteArray cipher = bytesOf(aes_encrypt(key, secretOf(plain)));
    QCOMPARE(cipher.size(), length + 16);
    // For 20 bytes the output is 36 long: 32 of cipher text and 4 zeros. For 16 bytes it is 16 and
    // 16, and for 0 bytes all 16 are zeros.
    const int head = wholeBlocks(length);
    const QByteArray padded = plain + QByteArray(head - length, '\0');
    QCOMPARE(cipher.left(head).toHex(), opensslCbc(true, aesKeyOf(key), ivOf(key), padded).toHex());
    QCOMPARE(cipher.mid(head), QByteArray(length + 16 - head, '\0'));

    // Only the encrypted part is passed in, without the zero tail. The completing zeros come back
    // with the plaintext, since decryption does not know the original length.
    QCOMPARE(bytesOf(aes_decrypt(key, vectorOf(cipher.left(head)))).toHex(), padded.toHex());
}

void CipherTest::walletCipherRandom()
{
    std::mt19937_64 rng(testSeed());
    for (int round = 0; round < 300; ++round) {
        const sha512 key = randomKeyMaterial(rng);
        // Lengths from 0 to 2999, mostly ending inside a block.
        const int length = int(rng() % 3000);
        const QByteArray plain = randomBytes(rng, length);
        const int head = wholeBlocks(length);
        const QByteArray padded = plain + QByteArray(head - length, '\0');

        const QByteArray cipher = bytesOf(aes_encrypt(key, secretOf(plain)));
        QCOMPARE(cipher.left(head).toHex(), opensslCbc(true, aesKeyOf(key), ivOf(key), padded).toHex());
        QCOMPARE(bytesOf(aes_decrypt(key, vectorOf(cipher.left(head)))), padded);
    }
}

void CipherTest::reencryptOverEarlierCipherText_data()
{
    QTest::addColumn<int>("earlierLength");
    QTest::addColumn<int>("changeAt");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("sameKey");
    // An earlier length of -1 means that the buffer starts empty, unlike 0, which would leave it
    // with the 16 bytes of an encrypted empty text.
    QTest::newRow("no earlier text") << -1 << 0 << 5000 << true;
    QTest::newRow("unchanged") << 5000 << 5000 << 5000 << true;
    QTest::newRow("grown, changed past the first slice") << 9000 << 7000 << 9160 << true;
    // Each cipher block depends on those before it, so a change at byte 3 alters the whole text
    // and nothing can be kept.
    QTest::newRow("changed in the first block") << 9000 << 3 << 9000 << true;
    // 992 is the last block boundary below 1000, so the change at 995 falls in the final,
    // zero-completed block.
    QTest::newRow("changed in a partial last block") << 1000 << 995 << 1000 << true;
    // The old text ended with bytes 992 to 999 and eight completing zeros. Growth replaces those
    // zeros, so that block must be encrypted again though no old byte changed.
    QTest::newRow("grown by a partial block only") << 1000 << 1000 << 1010 << true;
    // 8000 is exactly 500 blocks, all unchanged. What has to change is the size, to 8016, and the
    // 16 bytes after the text, which held cipher text and must become zero.
    QTest::newRow("shrunk") << 9000 << 8000 << 8000 << true;
    QTest::newRow("earlier text under another key") << 5000 << 5000 << 5000 << false;
}

// Whatever the buffer held before, it ends as the one cipher text of the new
// plaintext; the blocks kept from before are only those CBC makes again.
void CipherTest::reencryptOverEarlierCipherText()
{
    QFETCH(int, earlierLength);
    QFETCH(int, changeAt);
    QFETCH(int, length);
    QFETCH(bool, sameKey);
    std::mt19937_64 rng(testSeed());
    const sha512 key = randomKeyMaterial(rng);
    const QByteArray earlier = randomBytes(rng, std::max(earlierLength, 0));
    // The new plaintext shares its first changeAt bytes with the earlier one and is random from
    // there: 7000 kept and 2160 new bytes in the grown row.
    QByteArray plain = earlier.left(changeAt) + randomBytes(rng, length - std::min(changeAt, length));
    plain.truncate(length);
    std::vector<char> buffer;
    // With sameKey false the earlier text is encrypted under a fresh key, so equal plaintext must
    // not lead to blocks being kept.
    if (earlierLength >= 0)
        buffer = aes_encrypt(sameKey ? key : randomKeyMaterial(rng), secretOf(earlier));

    // The buffer is both input and output: it brings the earlier cipher text and leaves with the
    // new one.
    aes_reencrypt(key, secretOf(plain), buffer);
    const int head = wholeBlocks(length);
    const QByteArray padded = plain + QByteArray(head - length, '\0');
    const QByteArray cipher = bytesOf(buffer);
    QCOMPARE(cipher.size(), length + 16);
    QCOMPARE(cipher.left(head).toHex(), opensslCbc(true, aesKeyOf(key), ivOf(key), padded).toHex());
    QCOMPARE(cipher.mid(head), QByteArray(length + 16 - head, '\0'));
}

void CipherTest::decryptKeepsPartialTail_data()
{
    QTest::addColumn<int>("length");
    for (int length : {0, 5, 15, 16, 21, 47, 48})
        QTest::addRow("%d bytes", length) << length;
}

void CipherTest::decryptKeepsPartialTail()
{
    QFETCH(int, length);
    std::mt19937_64 rng(testSeed() + quint64(length));
    const sha512 key = randomKeyMaterial(rng);
    const QByteArray data = randomBytes(rng, length);
    // Rounds down, unlike wholeBlocks: 21 bytes give 16 to decrypt and a tail of 5, while 5 bytes
    // give no block at all.
    const int whole = length / 16 * 16;

    const QByteArray plain = bytesOf(aes_decrypt(key, vectorOf(data)));
    QCOMPARE(plain.size(), length);
    QCOMPARE(plain.left(whole).toHex(), opensslCbc(false, aesKeyOf(key), ivOf(key), data.left(whole)).toHex());
    // The tail is compared with the input, not with a decryption: bytes after the last whole block
    // pass through as they are.
    QCOMPARE(plain.mid(whole).toHex(), data.mid(whole).toHex());
}

// Only bytes 0 to 15 (the key) and 32 to 47 (the initialisation vector) of
// the password digest take part.
void CipherTest::keyMaterialBytes_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("used");
    // First, middle and last byte of each range that counts; the second loop takes both ends of
    // each range that does not.
    for (int index : {0, 7, 15, 32, 40, 47})
        QTest::addRow("byte %d", index) << index << true;
    for (int index : {16, 31, 48, 63})
        QTest::addRow("byte %d", index) << index << false;
}

void CipherTest::keyMaterialBytes()
{
    QFETCH(int, index);
    QFETCH(bool, used);
    sha512 key;
    key.hash(std::string("wallet password"));
    sha512 changed = key;
    // Flipping a single bit is enough: under a different key or initial vector the cipher text
    // must differ.
    changed.data()[index] ^= 0x80;
    const SecretText plain(40, 'k');
    // One comparison serves both kinds of row: the texts must differ for a used byte and be equal
    // for an unused one.
    QCOMPARE(aes_encrypt(changed, plain) != aes_encrypt(key, plain), used);
}

QTEST_GUILESS_MAIN(CipherTest)
#include "CipherTest.moc"
