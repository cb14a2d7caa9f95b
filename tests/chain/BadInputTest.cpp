/*
 * Feeds malformed, extreme and random JSON to the transaction, permission and name readers, and
 * random texts to ChainManager::ValidateSignature. The fixed shapes and the random values both go
 * through exercise, which reads each into every type, writes it out, reads that back and compares.
 * It also checks that the bytes to sign and the bytes to send agree. initTestCase must choose the
 * seed first, as both random tests start their generators from it.
 */
#include "Chain/ChainManager.h"
#include "Chain/PackedTransaction.h"
#include "Chain/TypeName.h"
#include "Chain/TypePermissionLevel.h"
#include "ChainTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QtTest>

#include <type_traits>

// JSON from users and nodes can be anything: every reader must answer, and
// the object it leaves must write itself and read back the same. Random cases print their
// seed; set CHAIN_TEST_SEED to replay one.
class BadInputTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void fromJsonShapes_data();
    void fromJsonShapes();
    void fromJsonRandom();
    void validateRandomTexts();

private:
    // Each random test builds its own generator from this, so one test run alone draws the same
    // cases as in a full run.
    quint32 seed = 0;
};

namespace {
// Keys for random objects, so that random values land in members the readers look up. The size is
// taken with std::size, so a name added here is drawn too.
const char* const memberNames[] = {"expiration", "ref_block_num", "ref_block_prefix", "net_usage_words", "kcpu_usage",
    "delay_sec", "max_net_usage_words", "context_free_actions", "actions", "account", "name", "authorization", "actor",
    "permission", "data", "signatures", "context_free_data", "compression", "packed_trx", "packed_context_free_data",
    "head_block_id", "head_block_time"};

// Wraps from the inside out in a loop: depth 0 gives [], depth 2 gives [[[]]].
QJsonValue deepArray(int depth)
{
    QJsonArray inner;
    for (int i = 0; i < depth; ++i)
        inner = QJsonArray {inner};
    return inner;
}

QJsonValue randomScalar(QRandomGenerator& random)
{
    switch (random.bounded(8)) {
    case 0:
        return QJsonValue::Null;
    case 1:
        return random.bounded(2) == 1;
    case 2:
        return -random.generateDouble() * 1e300;
    // Any 64-bit pattern read as signed. Beyond 2^53 the conversion to double rounds it.
    case 3:
        return double(qint64(random.generate64()));
    case 4:
        return random.bounded(-300, 300);
    // Hex without leading zeros, so the number of digits can be odd.
    case 5:
        return QString::number(random.generate64(), 16);
    // Up to 19 copies of one character between U+0020 and U+201F, or an empty string.
    case 6:
        return QString(random.bounded(20), QChar(0x20 + random.bounded(0x2000)));
    default:
        return random.generateDouble();
    }
}

QJsonValue randomValue(QRandomGenerator& random, int depth)
{
    // Depth falls by one at each nesting and 0 forces a scalar, which ends the recursion.
    const int kind = depth <= 0 ? 0 : random.bounded(3);
    if (kind == 0)
        return randomScalar(random);
    if (kind == 1) {
        QJsonArray array;
        for (int n = random.bounded(5); n > 0; --n)
            array.append(randomValue(random, depth - 1));
        return array;
    }
    QJsonObject object;
    // A name drawn twice replaces its earlier value, so the object can have fewer members than the
    // loop has turns.
    for (int n = random.bounded(6); n > 0; --n)
        object.insert(memberNames[random.bounded(int(std::size(memberNames)))], randomValue(random, depth - 1));
    return object;
}

// Reads json into a fresh T, then what that writes into another: the second
// reading must give the first one's JSON, and its bytes when T has them, so
// that what a bad input leaves is shown as what would be signed and sent.
template<typename T> void readsBackWhatItWrites(const QJsonValue& json, T first, T second)
{
    // The first reading may drop or change what it cannot hold. Only what it wrote is compared,
    // never the input.
    first.fromJson(json);
    const QJsonValue written = first.toJson();
    second.fromJson(written);
    QCOMPARE(second.toJson(), written);
    // Decided at compile time, so a T that is not an ISerializer need not support serializedHex.
    if constexpr (std::is_base_of_v<ISerializer, T>)
        QCOMPARE(serializedHex(second), serializedHex(first));
}

// Every reader, and what each can be asked for afterwards.
void exercise(const QJsonValue& json)
{
    readsBackWhatItWrites(json, SignedTransaction(), SignedTransaction());
    // A failed QCOMPARE returns only from the helper it is in, so the caller has to ask before
    // going on.
    if (QTest::currentTestFailed())
        return;
    SignedTransaction transaction;
    transaction.fromJson(json);
    // The signing pre-image: the chain id, these bytes, a 32-byte digest.
    const QByteArray bytes = serializedHex(transaction);
    const QByteArray image = hexOf(transaction.getDigestForSignature(TypeChainId()));
    // Sizes are in hex digits: a 10-byte transaction gives 64 + 20 + 64 = 148. The last 64 are
    // checked for length only.
    QCOMPARE(image.size(), 64 + bytes.size() + 64);
    QCOMPARE(image.mid(64, bytes.size()), bytes);
    // Uncompressed, the hex to send must equal the bytes in the pre-image, or the signature would
    // cover another transaction.
    const QJsonObject packed = PackedTransaction(transaction, "none").toJson().toObject();
    QCOMPARE(packed.value("packed_trx").toString().toLatin1(), bytes);

    const PackedTransaction emptyPacked(SignedTransaction(), "none");
    readsBackWhatItWrites(json, emptyPacked, emptyPacked);
    if (QTest::currentTestFailed())
        return;
    readsBackWhatItWrites(json, TypePermissionLevel(), TypePermissionLevel());
    if (QTest::currentTestFailed())
        return;
    readsBackWhatItWrites(json, TypeName(), TypeName());
}
} // namespace

void BadInputTest::initTestCase()
{
    bool given = false;
    // Unset, not a decimal number or above 32 bits all leave given false and lead to a fresh seed.
    // 0 is a valid seed.
    seed = qEnvironmentVariable("CHAIN_TEST_SEED").toUInt(&given);
    if (!given)
        seed = QRandomGenerator::global()->generate();
    qInfo("CHAIN_TEST_SEED=%u", seed);
}

void BadInputTest::fromJsonShapes_data()
{
    QTest::addColumn<QJsonValue>("json");
    QTest::newRow("null") << QJsonValue(QJsonValue::Null);
    // What QJsonObject::value returns for a member that is absent, as distinct from null.
    QTest::newRow("undefined") << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("number") << QJsonValue(-1e308);
    QTest::newRow("string") << QJsonValue("{}");
    QTest::newRow("empty object") << QJsonValue(QJsonObject());
    QTest::newRow("empty array") << QJsonValue(QJsonArray());
    QTest::newRow("deep array") << deepArray(5000);
    QTest::newRow("deep array members") << QJsonValue(
        QJsonObject {{"actions", deepArray(2000)}, {"signatures", deepArray(2000)}, {"expiration", deepArray(100)}});
    QTest::newRow("actions of every type") << QJsonValue(QJsonObject {{"actions",
        QJsonArray {1, "x", true, QJsonValue::Null, QJsonArray {}, QJsonObject {}, QJsonObject {{"data", 3}}}}});
    // All lie outside 32 bits. 1.8e19 fits only an unsigned 64-bit integer, and -9.3e18 is just
    // below the lowest signed one.
    QTest::newRow("huge numbers") << QJsonValue(QJsonObject {{"ref_block_num", 1e300}, {"ref_block_prefix", -1e300},
        {"net_usage_words", 1.8e19}, {"kcpu_usage", -9.3e18}, {"delay_sec", 4.5e15}});
    // The data is wrong twice over: an odd number of digits, and none of them hex.
    QTest::newRow("long texts") << QJsonValue(QJsonObject {{"expiration", QString(100000, '9')},
        {"actions", QJsonArray {QJsonObject {{"account", QString(100000, 'a')}, {"data", QString(100001, 'g')}}}}});
    QJsonArray manyActions;
    for (int i = 0; i < 20000; ++i)
        manyActions.append(QJsonObject {{"name", "a"}});
    QTest::newRow("many actions") << QJsonValue(QJsonObject {{"actions", manyActions}});
}

void BadInputTest::fromJsonShapes()
{
    QFETCH(QJsonValue, json);
    exercise(json);
}

void BadInputTest::fromJsonRandom()
{
    QRandomGenerator random(seed);
    // Stops at the first failure, since exercise returns normally after one. Changing the draws in
    // randomValue changes which cases a given seed replays.
    for (int i = 0; i < 2000 && !QTest::currentTestFailed(); ++i)
        exercise(randomValue(random, 6));
}

void BadInputTest::validateRandomTexts()
{
    const std::string passed = "Passed, signature and raw action match the public key!";
    QRandomGenerator random(seed);
    // Captures the generator by reference, so each call continues the sequence instead of
    // repeating the same text.
    auto randomText = [&random]() {
        std::string text(random.bounded(200), '\0');
        // One choice for the whole text: hex digits, the base58 alphabet, or any byte, including
        // zero and invalid UTF-8.
        const int alphabet = random.bounded(3);
        for (char& c : text) {
            if (alphabet == 0)
                c = "0123456789abcdefABCDEF"[random.bounded(22)];
            else if (alphabet == 1)
                c = "123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz"[random.bounded(58)];
            else
                c = static_cast<char>(random.bounded(256));
        }
        // Half the texts get the prefix of a legacy public key, so some get past a check for it.
        return random.bounded(2) == 1 ? "EOS" + text : text;
    };
    for (int i = 0; i < 300; ++i) {
        const std::string json = random.bounded(2) == 1
            ? QJsonDocument(randomValue(random, 5).toObject()).toJson().toStdString()
            : randomText();
        // Fresh for each case: if the call left it empty, neither accepted answer would match and
        // the check would fail.
        std::string result;
        ChainManager::ValidateSignature(json, randomText(), randomText(), result);
        // A failure names its reason after "Failed, ": a mismatch, or a
        // header field the chain's header cannot hold.
        QVERIFY2(result == passed || result.rfind("Failed, ", 0) == 0, result.c_str());
    }
}

QTEST_GUILESS_MAIN(BadInputTest)
#include "BadInputTest.moc"
