/*
 * Checks that signatures are made, matched and refused correctly, from the curve level up to the
 * chain manager's check of pasted texts. Each test starts from the same sample transaction and
 * from two key pairs held by the test object, one that signs and one that must not match. Compact
 * signatures travel as 130 hex digits: two for the header byte, 64 for r and 64 for s. signTest
 * takes them made directly by the curve routines, while validate signs through the transaction and
 * decodes the resulting text, then alters the JSON to see which changes break the match.
 */
#include "Chain/ChainManager.h"
#include "ChainTestSupport.h"
#include "Crypto/Base58.h"
#include "Crypto/EosKey.h"
#include "Crypto/Sha256.h"
#include "Crypto/uECC.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

// Signing a transaction, testing a signature against it, and the signature
// check of the chain manager.
class SigningTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void signAppendsText();
    void signRefusesBadKeys_data();
    void signRefusesBadKeys();
    void signTest_data();
    void signTest();
    void validate_data();
    void validate();
    void validateRefusesUndecodable_data();
    void validateRefusesUndecodable();

private:
    // Both pairs are created with the test object and shared by all tests, which only read them.
    // Were they equal, the rows that expect another key to fail would be meaningless, so
    // initTestCase compares them first.
    eos_key signer;
    eos_key other;
};

namespace {
// ValidateSignature answers with a sentence, not a flag, and the tests compare it exactly.
// Rewording the message there means changing these two constants as well.
const std::string passed = "Passed, signature and raw action match the public key!";
const std::string failed = "Failed, signature and raw action do not match the public key!";
const QByteArray infoReply = R"({"head_block_id": "000186a0ffffffffa1b2c3d40000000000000000000000000000000000000000",
                                 "head_block_time": "2018-04-01T10:00:00.500"})";

// Every call must build the same transaction, because tests sign one sample and compare it with
// another. The head block and its time therefore come from the fixed reply above.
SignedTransaction sample()
{
    return ChainManager::createTransaction(
        "eosio.token", "transfer", "00a6823403ea30550a1b", ChainManager::getActivePermission("alice"), infoReply);
}

// The 65-byte compact form of a "SIG_K1_" text: header byte, r, s.
QByteArray compactHex(const std::string& signatureText)
{
    // 65 signature bytes and a four-byte checksum make up the Base58 payload. The checksum is
    // dropped here without being compared.
    unsigned char payload[69] = {};
    size_t size = sizeof payload;
    // Skips the seven characters of "SIG_K1_". A text shorter than that would make substr throw,
    // so callers pass signatures that sign has written.
    const std::string base58 = signatureText.substr(7);
    if (!b58tobin(payload, &size, base58.data(), base58.size()))
        return QByteArray();
    return hexOf(std::vector<unsigned char>(payload, payload + 65));
}

// A compact signature made straight from the curve routines, independent of
// the text form that sign writes.
QByteArray signDirectly(const SignedTransaction& t, const SecretBytes& privateKey)
{
    // The transaction supplies the bytes to hash and the hashing is done here, so signTest is
    // checked against a digest computed outside the transaction class.
    const std::vector<unsigned char> image = t.getDigestForSignature(TypeChainId());
    unsigned char digest[32];
    sha256_Raw(image.data(), image.size(), digest);
    unsigned char rs[64];
    const int recoveryId = uECC_sign_forbc(privateKey.data(), digest, rs);
    // The compact form starts with 27 plus the recovery id, plus 4 for a compressed public key: id
    // 0 gives 31, or 1f, and id 1 gives 32, or 20.
    std::vector<unsigned char> compact {static_cast<unsigned char>(31 + recoveryId)};
    compact.insert(compact.end(), rs, rs + 64);
    return hexOf(compact);
}

QByteArray flipHexDigit(QByteArray hex, int index)
{
    // Any digit other than 0 becomes 0, and 0 becomes 1, so the result always differs from the
    // input. The text is taken by value, which leaves the caller's signature as it was.
    hex[index] = hex[index] == '0' ? '1' : '0';
    return hex;
}

std::string jsonText(SignedTransaction t)
{
    return QJsonDocument(t.toJson().toObject()).toJson().toStdString();
}
} // namespace

using Mutation = std::function<void(QJsonObject&)>;
Q_DECLARE_METATYPE(Mutation)
Q_DECLARE_METATYPE(std::string)

void SigningTest::initTestCase()
{
    // QtTest runs this function before all the others and skips them if it fails, so the later
    // tests can rely on a 32-byte private key and a 64-byte public key.
    QCOMPARE(signer.private_key.size(), size_t(32));
    QCOMPARE(signer.public_key.size(), size_t(64));
    QVERIFY(signer.eos_public_key != other.eos_public_key);
}

void SigningTest::signAppendsText()
{
    SignedTransaction t = sample();
    t.sign(signer.private_key, TypeChainId());
    // The second call must append and not replace, so two signatures are expected below.
    t.sign(signer.private_key, TypeChainId());
    const std::vector<std::string> signatures = t.getSignatures();
    QCOMPARE(signatures.size(), size_t(2));
    for (const std::string& text : signatures) {
        // Seven characters of prefix and 94 of Base58. With a header byte of 31 or a little more,
        // the 69-byte payload always takes 94 digits.
        QCOMPARE(text.size(), size_t(101));
        QCOMPARE(QByteArray::fromStdString(text.substr(0, 7)), QByteArray("SIG_K1_"));
        QVERIFY(t.signTest(charsOf(compactHex(text).toStdString()), signer.public_key, TypeChainId()));
    }
    // The same key signed the same bytes twice, and both results verify, yet they must differ. A
    // signer that derived its nonce from key and digest alone would fail here.
    QVERIFY(signatures[0] != signatures[1]);

    // Signing does not change what is signed.
    QVERIFY(t.getDigestForSignature(TypeChainId()) == sample().getDigestForSignature(TypeChainId()));
}

void SigningTest::signRefusesBadKeys_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::newRow("empty") << QByteArray();
    // The bytes would form a usable number at the proper length, so this row and the next are
    // refused for their size alone.
    QTest::newRow("31 bytes") << QByteArray(31, '\x01');
    QTest::newRow("33 bytes") << QByteArray(33, '\x01');
    // A private key has to lie between 1 and the curve order minus 1. Zero falls below that range,
    // and 32 bytes of ff lie above the order.
    QTest::newRow("zero") << QByteArray(32, '\0');
    QTest::newRow("not below the order") << QByteArray(32, '\xff');
}

void SigningTest::signRefusesBadKeys()
{
    QFETCH(QByteArray, key);
    SignedTransaction t = sample();
    // The signature set beforehand shows both ways to go wrong: a refused key must neither add an
    // entry nor clear the list.
    t.setSignatures({"SIG_K1_kept"});
    t.sign(SecretBytes(key.begin(), key.end()), TypeChainId());
    QCOMPARE(t.getSignatures(), std::vector<std::string> {"SIG_K1_kept"});
}

void SigningTest::signTest_data()
{
    QTest::addColumn<QByteArray>("signature");
    QTest::addColumn<bool>("otherKey");
    QTest::addColumn<bool>("otherTransaction");
    QTest::addColumn<bool>("matches");
    SignedTransaction t = sample();
    const QByteArray good = signDirectly(t, signer.private_key);
    QTest::newRow("made for it") << good << false << false << true;
    QTest::newRow("upper case") << good.toUpper() << false << false << true;
    // The public key is given, so nothing has to be recovered from the header byte, and any value
    // in it passes.
    QTest::newRow("header byte 00") << "00" + good.mid(2) << false << false << true;
    QTest::newRow("header byte ff") << "ff" + good.mid(2) << false << false << true;
    // Only the first 65 bytes are read, so a longer text still matches, while the shorter ones
    // below do not.
    QTest::newRow("bytes after s ignored") << good + "abcd" << false << false << true;
    QTest::newRow("another key") << good << true << false << false;
    QTest::newRow("another transaction") << good << false << true << false;
    // Digits 2 to 65 hold r and digits 66 to 129 hold s, so index 10 falls in r and index 100 in
    // the row below falls in s.
    QTest::newRow("r changed") << flipHexDigit(good, 10) << false << false << false;
    QTest::newRow("s changed") << flipHexDigit(good, 100) << false << false << false;
    QTest::newRow("r and s exchanged") << good.left(2) + good.mid(66) + good.mid(2, 64) << false << false << false;
    // 128 digits are one byte short, and the next row ends in the middle of the last byte of s.
    // Neither may be read past its end.
    QTest::newRow("64 bytes") << good.left(128) << false << false << false;
    QTest::newRow("129 characters") << good.left(129) << false << false << false;
    QTest::newRow("empty") << QByteArray() << false << false << false;
    // Long enough to be decoded, but ECDSA requires r and s to be at least 1, so it must be
    // refused before any matching.
    QTest::newRow("zero r and s") << QByteArray(130, '0') << false << false << false;
}

void SigningTest::signTest()
{
    QFETCH(QByteArray, signature);
    QFETCH(bool, otherKey);
    QFETCH(bool, otherTransaction);
    QFETCH(bool, matches);
    // The sample is rebuilt for each row. Setting a CPU limit changes a single header byte, which
    // is enough to give a different digest.
    SignedTransaction t = sample();
    if (otherTransaction)
        t.setKcpuUsage(1);
    const std::vector<unsigned char>& key = otherKey ? other.public_key : signer.public_key;
    QCOMPARE(t.signTest(charsOf(signature.toStdString()), key, TypeChainId()), matches);
}

void SigningTest::validate_data()
{
    QTest::addColumn<Mutation>("mutate");
    QTest::addColumn<bool>("otherKey");
    QTest::addColumn<std::string>("result");
    // Replaces one member of the first action. Qt's JSON containers are values, so the array and
    // the object taken from it are copies; each has to be put back into its parent or the change
    // would be lost.
    auto action = [](QJsonObject& json, const char* member, const QJsonValue& value) {
        QJsonArray actions = json.value("actions").toArray();
        QJsonObject first = actions[0].toObject();
        first.insert(member, value);
        actions[0] = first;
        json.insert("actions", actions);
    };
    QTest::newRow("unchanged") << Mutation([](QJsonObject&) {}) << false << passed;
    QTest::newRow("another key") << Mutation([](QJsonObject&) {}) << true << failed;
    QTest::newRow("action account") << Mutation([=](QJsonObject& j) { action(j, "account", "eosio"); }) << false
                                    << failed;
    QTest::newRow("action name") << Mutation([=](QJsonObject& j) { action(j, "name", "issue"); }) << false << failed;
    QTest::newRow("action data") << Mutation([=](QJsonObject& j) { action(j, "data", "00a6823403ea30550a1c"); })
                                 << false << failed;
    // The data is hex text for the same bytes, so upper case leaves the digest as it was. The row
    // above changes the last byte from 1b to 1c and must fail.
    QTest::newRow("action data case only")
        << Mutation([=](QJsonObject& j) { action(j, "data", "00A6823403EA30550A1B"); }) << false << passed;
    QTest::newRow("authorization") << Mutation([=](QJsonObject& j) {
        action(j, "authorization", QJsonArray {QJsonObject {{"actor", "alice"}, {"permission", "owner"}}});
    }) << false << failed;
    QTest::newRow("expiration") << Mutation([](QJsonObject& j) { j.insert("expiration", "2018-04-01T10:00:01"); })
                                << false << failed;
    QTest::newRow("reference block") << Mutation([](QJsonObject& j) { j.insert("ref_block_num", 1); }) << false
                                     << failed;
    QTest::newRow("max_net_usage_words") << Mutation([](QJsonObject& j) { j.insert("max_net_usage_words", 1); })
                                         << false << failed;
    QTest::newRow("max_cpu_usage_ms") << Mutation([](QJsonObject& j) { j.insert("max_cpu_usage_ms", 1); }) << false
                                      << failed;
    // Cut to one byte, 256 would silently become 0. It is reported by name and value instead of
    // being compared as a different transaction.
    QTest::newRow("max_cpu_usage_ms beyond one byte")
        << Mutation([](QJsonObject& j) { j.insert("max_cpu_usage_ms", 256); }) << false
        << std::string("Failed, max_cpu_usage_ms is 256, outside the one byte (0 to 255) a transaction header holds!");
    QTest::newRow("delay_sec") << Mutation([](QJsonObject& j) { j.insert("delay_sec", 1); }) << false << failed;
    // One more than 32 bits hold, and 0 if cut down to them. It is written as a double, the type
    // of JSON numbers in Qt, and must appear in the message in plain digits without an exponent.
    QTest::newRow("max_net_usage_words beyond 32 bits")
        << Mutation([](QJsonObject& j) { j.insert("max_net_usage_words", 4294967296.0); }) << false
        << std::string("Failed, max_net_usage_words is 4294967296, outside the 32 bits (0 to 4294967295) a "
                       "transaction header holds!");
    QTest::newRow("delay_sec beyond 32 bits")
        << Mutation([](QJsonObject& j) { j.insert("delay_sec", 4294967296.0); }) << false
        << std::string(
               "Failed, delay_sec is 4294967296, outside the 32 bits (0 to 4294967295) a transaction header holds!");
    // Converted to 32 unsigned bits, -1 would pass for 4294967295, so the sign has to be tested
    // before the conversion.
    QTest::newRow("delay_sec negative") << Mutation([](QJsonObject& j) { j.insert("delay_sec", -1); }) << false
                                        << std::string("Failed, delay_sec is -1, outside the 32 bits (0 to "
                                                       "4294967295) a transaction header holds!");
    // The upper end of the range is still accepted as a value. The row therefore expects the
    // ordinary mismatch and not the message about the range.
    QTest::newRow("delay_sec at 32 bits")
        << Mutation([](QJsonObject& j) { j.insert("delay_sec", 4294967295.0); }) << false << failed;
    QTest::newRow("extension") << Mutation([](QJsonObject& j) {
        j.insert("transaction_extensions", QJsonArray {QJsonObject {{"type", 1}, {"data", "00"}}});
    }) << false << failed;
    // Older names give way to the current ones the JSON already holds.
    QTest::newRow("net_usage_words beside max_net_usage_words")
        << Mutation([](QJsonObject& j) { j.insert("net_usage_words", 1); }) << false << passed;
    // The member is no part of the signed bytes, so even a text that is no signature does not
    // disturb the check.
    QTest::newRow("signatures are not signed")
        << Mutation([](QJsonObject& j) { j.insert("signatures", QJsonArray {"x"}); }) << false << passed;
}

void SigningTest::validate()
{
    QFETCH(Mutation, mutate);
    QFETCH(bool, otherKey);
    QFETCH(std::string, result);
    // Signed as built, as the Push page signs it; the check rebuilds the
    // transaction from the JSON shown for it.
    SignedTransaction built = sample();
    // The JSON is taken before signing, so it carries no signature of its own; the signature is
    // handed over separately below.
    QJsonObject json = built.toJson().toObject();
    built.sign(signer.private_key, TypeChainId());
    QCOMPARE(built.getSignatures().size(), size_t(1));
    const QByteArray signature = compactHex(built.getSignatures().front());

    mutate(json);
    // A starting text that is neither answer shows that ValidateSignature writes a result on every
    // path the rows take.
    std::string answer = "untouched";
    // The call takes no chain id, so the signature above has to be made with the default
    // TypeChainId for the unchanged row to pass.
    ChainManager::ValidateSignature(QJsonDocument(json).toJson().toStdString(), signature.toStdString(),
        otherKey ? other.eos_public_key : signer.eos_public_key, answer);
    QCOMPARE(answer, result);
}

void SigningTest::validateRefusesUndecodable_data()
{
    QTest::addColumn<QByteArray>("transaction");
    QTest::addColumn<QByteArray>("signature");
    QTest::addColumn<QByteArray>("key");
    const QByteArray json = QByteArray::fromStdString(jsonText(sample()));
    QTest::newRow("empty texts") << QByteArray() << QByteArray() << QByteArray();
    // The text breaks off inside the array, while the signature has its full 130 digits. The next
    // row is valid JSON, but its top level is an array and not an object.
    QTest::newRow("not JSON") << QByteArray("{\"actions\": [") << QByteArray(130, '1') << QByteArray("EOS");
    QTest::newRow("JSON array") << QByteArray("[1, 2]") << QByteArray(130, 'f') << QByteArray("EOS1");
    QTest::newRow("short signature") << json << QByteArray("1f00") << QByteArray();
    QTest::newRow("odd signature") << json << QByteArray(131, 'a') << QByteArray("EOS0OIl");
    QTest::newRow("key not Base58") << json << QByteArray(130, 'a') << QByteArray("EOS0OIl");
    QTest::newRow("key too long") << json << QByteArray(130, 'a') << QByteArray("EOS" + QByteArray(80, 'z'));
    // Shorter than the "EOS" prefix itself, so cutting off three characters without checking the
    // length first would throw.
    QTest::newRow("key too short") << json << QByteArray(130, 'a') << QByteArray("EO");
    QTest::newRow("non-ASCII") << QByteArray("\xff\xfe") << QByteArray("\xc3\xa9") << QByteArray("EOS\xc3\xa9");
}

void SigningTest::validateRefusesUndecodable()
{
    QFETCH(QByteArray, transaction);
    QFETCH(QByteArray, signature);
    QFETCH(QByteArray, key);
    std::string answer;
    ChainManager::ValidateSignature(transaction.toStdString(), signature.toStdString(), key.toStdString(), answer);
    // Input that cannot be decoded gets the same answer as a wrong signature. The call must return
    // normally on each row, since an exception would end the test run.
    QCOMPARE(answer, failed);
}

QTEST_GUILESS_MAIN(SigningTest)
#include "SigningTest.moc"
