/*
 * Pins down the exact bytes and JSON of transactions, from the header up to the packed form sent
 * to a node. Most tests start from sampleTransaction(), change it, and compare hex text with a
 * layout assembled by hand from the constants and aliceActionHex(). The same serialized bytes come
 * back inside the signing pre-image and in packed_trx, so a layout change shows up in several
 * tests at once. The JSON tests read written objects back, including repeated reads into one
 * object, where lists grow instead of being replaced. The last tests build transactions from a
 * node's reply through ChainManager.
 */
#include "Chain/ChainManager.h"
#include "Chain/PackedTransaction.h"
#include "Chain/SignedTransaction.h"
#include "ChainTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

// Transaction layout and signing pre-image, JSON forms, packed transactions
// and the chain manager. Nothing here depends on the machine's time zone.
class TransactionTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs the slot ending in _data first and then calls the slot of the same name once
    // for each row; a slot without such a partner runs once.
    void referenceBlock_data();
    void referenceBlock();
    void layout_data();
    void layout();
    void headerNumbersFromJson_data();
    void headerNumbersFromJson();

    void chainIdIsZero();
    void preImage_data();
    void preImage();

    void jsonMembers();
    void jsonRoundTrip();
    void usageLimitsReadBack();
    void fromJsonAppends();

    void packed_data();
    void packed();
    void packedJsonRoundTrip();

    void createTransaction_data();
    void createTransaction();
    void activePermission();
};

namespace {
// The first four bytes, 000186a0, are the block number 100000 in big-endian order. Bytes 8 to 11,
// a1b2c3d4, are the prefix, read in little-endian order as 0xd4c3b2a1, which is 3569595041. The
// ffffffff between them would show up in the prefix if it were read from the wrong offset.
const QByteArray blockId = "000186a0ffffffffa1b2c3d40000000000000000000000000000000000000000";
// Account, action and permission names take eight bytes each, least significant byte first, which
// is why the zero padding of a short name comes before its other bytes.
const QByteArray eosio = "0000000000ea3055";
const QByteArray active = "00000000a8ed3232";
const QByteArray alice = "0000000000855c34";
const QByteArray newaccount = "00409e9a2264b89a";

Action aliceAction(const std::string& data)
{
    return Action(TypeName("eosio"), TypeName("newaccount"), TypePermissionLevel("alice", "active"), data);
}

// Spells out the expected bytes by hand instead of asking Action for them: account, name, a count
// of one permission level, its actor and permission, the data length and the data. Two hex digits
// are one byte, so "0a1b" has the length 4 / 2 = 2, written "02". The length is padded to a single
// byte, which is enough for the short data used here.
QByteArray aliceActionHex(const QByteArray& data)
{
    return eosio + newaccount + "01" + alice + active + QByteArray::number(data.size() / 2, 16).rightJustified(2, '0') +
        data;
}

// A transaction whose expiration text does not parse, so its bytes do not
// depend on the time zone.
SignedTransaction sampleTransaction()
{
    SignedTransaction t;
    t.setReferenceBlock(blockId.toStdString());
    t.addAction(aliceAction("0a1b"));
    return t;
}

// Takes the interface, so it returns the bytes of whatever object serializes itself; the tests use
// it to compare two transactions without an expected text.
std::vector<unsigned char> bytesOf(const ISerializer& object)
{
    EOSByteWriter writer;
    object.serialize(&writer);
    return writer.toBytes();
}
} // namespace

using Transform = std::function<void(SignedTransaction&)>;
// Needed before a Transform can be a column of test data. The rows wrap each lambda in
// Transform(...) because the type streamed into a row must be the type its column was declared
// with.
Q_DECLARE_METATYPE(Transform)

void TransactionTest::referenceBlock_data()
{
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<int>("number");
    QTest::addColumn<qint64>("prefix");
    QTest::addColumn<QByteArray>("bytes");
    // The number is kept whole as 100000 (0x186a0), while the bytes hold its low 16 bits, 0x86a0,
    // as a086. The prefix bytes appear in the same order as in the id.
    QTest::newRow("block 100000") << blockId << 100000 << qint64(3569595041) << QByteArray("a086a1b2c3d4");
    QTest::newRow("upper case") << blockId.toUpper() << 100000 << qint64(3569595041) << QByteArray("a086a1b2c3d4");
    // The header keeps the whole number; the JSON and binary forms show the
    // low 16 bits the transaction holds.
    QTest::newRow("block 0x12345678") << QByteArray("12345678"
                                                    "00000000"
                                                    "01020304" +
                                             QByteArray(40, '0'))
                                      << 0x12345678 << qint64(0x04030201) << QByteArray("785601020304");
    QTest::newRow("empty") << QByteArray() << 0 << qint64(0) << QByteArray("000000000000");
    QTest::newRow("not hexadecimal") << QByteArray("zzzzzzzzzzzzzzzzzzzzzzzzzz") << 0 << qint64(0)
                                     << QByteArray("000000000000");
    // Five bytes are enough for the number, 0x000000ff = 255, but end before byte 8, so the prefix
    // stays 0.
    QTest::newRow("short id, no prefix") << QByteArray("000000ff00") << 255 << qint64(0) << QByteArray("ff0000000000");
}

void TransactionTest::referenceBlock()
{
    QFETCH(QByteArray, id);
    QFETCH(int, number);
    QFETCH(qint64, prefix);
    QFETCH(QByteArray, bytes);
    TransactionHeader header;
    header.setReferenceBlock(id.toStdString());
    QCOMPARE(header.ref_block_num, number);
    const QJsonObject json = header.toJson().toObject();
    QCOMPARE(json.value("ref_block_num").toInt(), number & 0xffff);
    // Read as a double because 3569595041 is larger than an int can hold, and toInt() would answer
    // with its default of 0.
    QCOMPARE(qint64(json.value("ref_block_prefix").toDouble()), prefix);
    // Expiration 0 (no text), reference block, three zero varuints.
    QCOMPARE(serializedHex(header), "00000000" + bytes + "000000");
}

void TransactionTest::layout_data()
{
    QTest::addColumn<Transform>("build");
    QTest::addColumn<QByteArray>("bytes");
    // Four bytes of expiration, two of block number and four of prefix. The rows add the net
    // usage, CPU usage and delay, then the context-free actions, the actions and the extensions,
    // each list led by its count.
    const QByteArray header = "00000000"
                              "a086a1b2c3d4";
    const QByteArray action = aliceActionHex("0a1b");

    QTest::newRow("one action") << Transform([](SignedTransaction&) {})
                                << header +
            "000000"
            "00"
            "01" +
            action + "00";
    // 4 + 2 + 4 bytes and three one-byte zeros make 13; the three bytes after them are the counts
    // of the empty lists.
    QTest::newRow("13-byte header alone") << Transform([](SignedTransaction& t) { t.actions.clear(); })
                                          << header +
            "000000"
            "00"
            "00"
            "00";
    // Net usage is a varuint: 300 is 2 * 128 + 44, so the low seven bits with the continuation bit
    // give ac, followed by 02. CPU usage is a single byte: 200 is c8, where a varuint would need
    // c8 01. The 01 after it is the delay.
    QTest::newRow("usage numbers") << Transform([](SignedTransaction& t) {
        t.setNetUsageWords(300);
        t.setKcpuUsage(200);
        t.delay_sec = 1;
    })
                                   << header +
            "ac02"
            "c8"
            "01"
            "00"
            "01" +
            action + "00";
    // An arithmetic right shift of -1 never reaches zero, so the number has to be written as an
    // unsigned 64-bit value: nine bytes of seven set bits each cover 63 bits, and a final 01
    // carries the last one.
    QTest::newRow("negative usage terminates") << Transform([](SignedTransaction& t) { t.setNetUsageWords(-1); })
                                               << header +
            "ffffffffffffffffff01"
            "00"
            "00"
            "00"
            "01" +
            action + "00";
    QTest::newRow("actions in order") << Transform([](SignedTransaction& t) { t.addAction(aliceAction("")); })
                                      << header +
            "000000"
            "00"
            "02" +
            action + aliceActionHex("") + "00";
    // setActions() drops the action that sampleTransaction() added, unlike addAction() in the row
    // before, which keeps it in first place.
    QTest::newRow("actions replaced") << Transform([](SignedTransaction& t) {
        t.setActions({aliceAction("ff"), aliceAction("")});
    })
                                      << header +
            "000000"
            "00"
            "02" +
            aliceActionHex("ff") + aliceActionHex("") + "00";
    QTest::newRow("context-free actions first")
        << Transform([](SignedTransaction& t) { t.context_free_actions.push_back(aliceAction("ee")); })
        << header +
            "000000"
            "01" +
            aliceActionHex("ee") + "01" + action + "00";
    // The type is two bytes, low byte first, so 0x0102 becomes 0201; then come the data length 02
    // and the data itself.
    QTest::newRow("an extension") << Transform([](SignedTransaction& t) {
        t.transaction_extensions.push_back(TransactionExtension());
        t.transaction_extensions.back().type = 0x0102;
        t.transaction_extensions.back().data = {0xAA, 0xBB};
    })
                                  << header +
            "000000"
            "00"
            "01" +
            action +
            "01"
            "0201"
            "02"
            "aabb";
    // Signatures and context-free data are not part of the transaction bytes.
    QTest::newRow("signed") << Transform([](SignedTransaction& t) {
        t.setSignatures({"SIG_K1_x"});
        t.context_free_data.push_back("abc");
    })
                            << header +
            "000000"
            "00"
            "01" +
            action + "00";
}

void TransactionTest::layout()
{
    QFETCH(Transform, build);
    QFETCH(QByteArray, bytes);
    // Each row gets its own sample, so a change made by one Transform cannot reach the next row.
    SignedTransaction t = sampleTransaction();
    build(t);
    QCOMPARE(serializedHex(t), bytes);
    // There are no bytes to compare with a null writer; the test asks only that the call returns.
    t.serialize(nullptr);
}

void TransactionTest::headerNumbersFromJson_data()
{
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QByteArray>("numbers");
    // 128 is the smallest number that takes two varuint bytes: its low seven bits are 0, giving 80
    // with the continuation bit, then 01.
    QTest::newRow("all set") << QJsonObject {{"ref_block_num", 0x1234}, {"ref_block_prefix", 0x01020304},
                                    {"net_usage_words", 300}, {"kcpu_usage", 7}, {"delay_sec", 128}}
                             << QByteArray("3412"
                                           "04030201"
                                           "ac02"
                                           "07"
                                           "8001");
    // Negative numbers are accepted here: -1 leaves ffff as its low 16 bits, and -2 is written as
    // a 64-bit varuint of ten bytes. The prefix, by contrast, reads a negative number as 0.
    QTest::newRow("negative") << QJsonObject {{"ref_block_num", -1}, {"delay_sec", -2}}
                              << QByteArray("ffff"
                                            "00000000"
                                            "00"
                                            "00"
                                            "feffffffffffffffff01");
    // 9007199254740992 is 2^53: seven groups of seven zero bits take 49 of the 53 places, so the
    // last byte is 1 << 4 = 10 in hex.
    QTest::newRow("largest") << QJsonObject {{"ref_block_prefix", 4294967295.0},
                                    {"net_usage_words", 9007199254740992.0}}
                             << QByteArray("0000"
                                           "ffffffff"
                                           "8080808080808010"
                                           "00"
                                           "00");
    // Each value lies outside its field: 2^31 for an int, 2^32 for the unsigned prefix, 2^63 for a
    // signed 64-bit delay. They become 0 instead of being clamped or wrapped.
    QTest::newRow("out of range reads 0")
        << QJsonObject {{"ref_block_num", 2147483648.0}, {"ref_block_prefix", 4294967296.0}, {"net_usage_words", 1e300},
               {"kcpu_usage", -1e300}, {"delay_sec", 9223372036854775808.0}}
        << QByteArray("0000"
                      "00000000"
                      "00"
                      "00"
                      "00");
    QTest::newRow("prefix negative reads 0") << QJsonObject {{"ref_block_prefix", -1}}
                                             << QByteArray("0000"
                                                           "00000000"
                                                           "00"
                                                           "00"
                                                           "00");
    // A number with a fractional part is rejected as a whole: 2.5 gives 0, not 2.
    QTest::newRow("fractions read 0") << QJsonObject {{"ref_block_num", 2.5}, {"net_usage_words", 0.1}}
                                      << QByteArray("0000"
                                                    "00000000"
                                                    "00"
                                                    "00"
                                                    "00");
    // Nothing is converted between types, so the text "12" does not become 12, and true does not
    // become 1.
    QTest::newRow("wrong types read 0") << QJsonObject {{"ref_block_num", "12"}, {"ref_block_prefix", true},
                                               {"net_usage_words", QJsonArray {1}},
                                               {"kcpu_usage", QJsonObject {{"a", 1}}}, {"delay_sec", QJsonValue::Null}}
                                        << QByteArray("0000"
                                                      "00000000"
                                                      "00"
                                                      "00"
                                                      "00");
}

void TransactionTest::headerNumbersFromJson()
{
    QFETCH(QJsonObject, json);
    QFETCH(QByteArray, numbers);
    TransactionHeader header;
    // Set beforehand to show that an absent member overwrites the old value: the "negative" row
    // has no net_usage_words and still expects 00, not 63, which is 99 in hex.
    header.setNetUsageWords(99);
    header.fromJson(json);
    QCOMPARE(serializedHex(header), "00000000" + numbers);
}

void TransactionTest::chainIdIsZero()
{
    TypeChainId id;
    // A chain id made without arguments holds 32 zero bytes, which preImage() relies on for the
    // first 64 hex digits it expects.
    QCOMPARE(hexOf(std::vector<unsigned char>(id.getBytes(), id.getBytes() + 32)), QByteArray(64, '0'));
    const TypeChainId& constId = id;
    QCOMPARE(constId.chainId(), id.getBytes());
}

void TransactionTest::preImage_data()
{
    QTest::addColumn<QStringList>("contextFreeData");
    QTest::addColumn<QByteArray>("tail");
    // The tail is the digest of the context-free data, or 32 zero bytes when there is nothing to
    // hash. A list with one empty text counts as nothing too.
    QTest::newRow("no context-free data") << QStringList() << QByteArray(64, '0');
    QTest::newRow("empty context-free text") << QStringList {""} << QByteArray(64, '0');
    // FIPS 180-2 example: SHA-256 of "abc".
    const QByteArray abc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    QTest::newRow("abc") << QStringList {"abc"} << abc;
    // The texts go into one digest end to end, so "a", "" and "bc" give the same tail as "abc":
    // the split between items leaves no trace in the pre-image.
    QTest::newRow("texts joined without separators") << QStringList {"a", "", "bc"} << abc;
}

void TransactionTest::preImage()
{
    QFETCH(QStringList, contextFreeData);
    QFETCH(QByteArray, tail);
    SignedTransaction t = sampleTransaction();
    for (const QString& item : contextFreeData)
        t.context_free_data.push_back(item.toStdString());
    const QByteArray image = hexOf(t.getDigestForSignature(TypeChainId()));
    // The order is fixed: chain id, transaction bytes, context-free digest. The context-free data
    // reaches the image through the digest alone, as the transaction bytes do not contain it.
    QCOMPARE(image, QByteArray(64, '0') + serializedHex(t) + tail);
}

void TransactionTest::jsonMembers()
{
    SignedTransaction t = sampleTransaction();
    t.setNetUsageWords(5);
    t.setKcpuUsage(6);
    t.delay_sec = 7;
    t.context_free_actions.push_back(aliceAction("ee"));
    t.setSignatures({"SIG_K1_a", "SIG_K1_b"});
    t.context_free_data = {"cafe"};

    // Block 100000 (0x186a0) is shown as the 16 bits the transaction holds.
    const QJsonObject header {{"expiration", ""}, {"ref_block_num", 0x86a0}, {"ref_block_prefix", 3569595041.0},
        {"max_net_usage_words", 5}, {"max_cpu_usage_ms", 6}, {"delay_sec", 7}};
    // Three nested forms are built up from one another: the header members, the transaction with
    // its three lists, and the signed form with signatures and context-free data.
    QJsonObject transaction = header;
    transaction.insert("context_free_actions", QJsonArray {aliceAction("ee").toJson()});
    transaction.insert("actions", QJsonArray {aliceAction("0a1b").toJson()});
    transaction.insert("transaction_extensions", QJsonArray());
    QJsonObject signedForm = transaction;
    signedForm.insert("signatures", QJsonArray {"SIG_K1_a", "SIG_K1_b"});
    signedForm.insert("context_free_data", QJsonArray {"cafe"});

    // t is not const, so this call picks the overload that includes the signatures. The constness
    // of the variable decides which form a caller gets.
    QCOMPARE(t.toJson().toObject(), signedForm);
    // Through the formatting interface, or on a const object, the
    // transaction answers without signatures.
    const IFormater& formater = t;
    QCOMPARE(formater.toJson().toObject(), transaction);
    const SignedTransaction& constTransaction = t;
    QCOMPARE(constTransaction.toJson().toObject(), transaction);
    // The qualified name switches off virtual dispatch, so the header writes just its own six
    // members even though the object is a whole transaction.
    QCOMPARE(static_cast<const TransactionHeader&>(t).TransactionHeader::toJson().toObject(), header);

    // The JSON form writes the usage numbers the bytes carry, not cut to 32 bits.
    t.setNetUsageWords(0x100000005LL);
    QCOMPARE(t.toJson().toObject().value("max_net_usage_words").toDouble(), double(0x100000005LL));
}

void TransactionTest::jsonRoundTrip()
{
    SignedTransaction t = sampleTransaction();
    t.context_free_actions.push_back(aliceAction("ee"));
    t.setSignatures({"SIG_K1_a", "SIG_K1_b"});
    t.context_free_data = {"cafe", ""};
    t.setExpiration("2018-04-01T10:00:00");
    t.setNetUsageWords(5);
    t.setKcpuUsage(6);
    t.delay_sec = 9;
    TransactionExtension extension;
    extension.type = 2;
    extension.data = {0xab};
    t.transaction_extensions.push_back(extension);
    const QJsonValue json = t.toJson();

    SignedTransaction read;
    read.fromJson(json);
    // Signatures and context-free data are missing from these bytes, so the next two lines compare
    // them separately.
    QCOMPARE(hexOf(bytesOf(read)), hexOf(bytesOf(t)));
    QCOMPARE(read.getSignatures(), t.getSignatures());
    QCOMPARE(read.getCtxFreeData(), t.getCtxFreeData());
    QCOMPARE(read.toJson(), json);

    // A round trip through the document text the pages show.
    SignedTransaction fromText;
    fromText.fromJson(QJsonDocument::fromJson(QJsonDocument(json.toObject()).toJson()).object());
    QCOMPARE(fromText.toJson(), json);
}

// The limits are written as max_net_usage_words and max_cpu_usage_ms but can also be read under
// other names. The values differ from name to name (5 and 6, 11 and 12, 13), so each result tells
// which member was used.
void TransactionTest::usageLimitsReadBack()
{
    SignedTransaction t = sampleTransaction();
    t.setNetUsageWords(5);
    t.setKcpuUsage(6);
    SignedTransaction read;
    read.fromJson(t.toJson());
    QCOMPARE(read.max_net_usage_words, 5LL);
    QCOMPARE(read.max_kcpu_usage, 6LL);

    // Older names are read when the current ones are absent, and only then.
    QJsonObject older = t.toJson().toObject();
    older.remove("max_net_usage_words");
    older.remove("max_cpu_usage_ms");
    older.insert("net_usage_words", 11);
    older.insert("kcpu_usage", 12);
    SignedTransaction named;
    named.fromJson(older);
    QCOMPARE(named.max_net_usage_words, 11LL);
    QCOMPARE(named.max_kcpu_usage, 12LL);
    // Both max_kcpu_usage and kcpu_usage are present now, and 13 instead of 12 shows that the
    // former takes precedence.
    older.insert("max_kcpu_usage", 13);
    SignedTransaction kilo;
    kilo.fromJson(older);
    QCOMPARE(kilo.max_kcpu_usage, 13LL);

    QJsonObject both = t.toJson().toObject();
    both.insert("net_usage_words", 11);
    both.insert("kcpu_usage", 12);
    SignedTransaction current;
    current.fromJson(both);
    QCOMPARE(current.max_net_usage_words, 5LL);
    QCOMPARE(current.max_kcpu_usage, 6LL);
}

// Reading adds to the lists already in the object: one action and one signature, read twice,
// become two of each. An object that is to mirror its JSON exactly has to start out empty.
void TransactionTest::fromJsonAppends()
{
    SignedTransaction t = sampleTransaction();
    t.setSignatures({"SIG_K1_a"});
    const QJsonValue json = t.toJson();
    SignedTransaction read;
    read.fromJson(json);
    read.fromJson(json);
    QCOMPARE(read.actions.size(), size_t(2));
    QCOMPARE(read.getSignatures().size(), size_t(2));

    // An empty object or a non-object changes nothing.
    const QByteArray before = hexOf(bytesOf(read));
    // An object without members is skipped entirely, unlike one that has some but lacks a number,
    // which sets that number to 0. The array holds a valid transaction and is still not unpacked.
    for (const QJsonValue& nothing : {QJsonValue(QJsonObject()), QJsonValue(QJsonArray {json}), QJsonValue("x")}) {
        read.fromJson(nothing);
        QCOMPARE(hexOf(bytesOf(read)), before);
        QCOMPARE(read.getSignatures().size(), size_t(2));
    }
}

// The compression name is matched exactly, including case: "none" alone yields transaction bytes,
// while "None", "zlib" and an empty name leave packed_trx empty.
void TransactionTest::packed_data()
{
    QTest::addColumn<QString>("compression");
    QTest::addColumn<QStringList>("contextFreeData");
    QTest::addColumn<bool>("transactionBytes");
    QTest::addColumn<QByteArray>("packedContextFreeData");
    QTest::newRow("none") << "none" << QStringList() << true << QByteArray("00");
    QTest::newRow("None") << "None" << QStringList() << false << QByteArray("00");
    QTest::newRow("zlib") << "zlib" << QStringList() << false << QByteArray("00");
    QTest::newRow("empty name") << "" << QStringList() << false << QByteArray("00");
    // 02 is the number of items, followed by 0a0b and ff directly one after the other; the
    // upper-case digit comes back in lower case.
    QTest::newRow("none, context-free data") << "none" << QStringList {"0a0B", "ff"} << true << QByteArray("020a0bff");
    // With items present zlib yields an empty text, whereas without items it yields the count 00,
    // as in the earlier row.
    QTest::newRow("zlib, context-free data") << "zlib" << QStringList {"0a0B", "ff"} << false << QByteArray();
}

void TransactionTest::packed()
{
    QFETCH(QString, compression);
    QFETCH(QStringList, contextFreeData);
    QFETCH(bool, transactionBytes);
    QFETCH(QByteArray, packedContextFreeData);
    SignedTransaction t = sampleTransaction();
    for (const QString& item : contextFreeData)
        t.context_free_data.push_back(item.toStdString());
    t.setSignatures({"SIG_K1_a", "SIG_K1_b"});

    const PackedTransaction packed(t, compression.toStdString());
    const QByteArray trx = transactionBytes ? serializedHex(t) : QByteArray();
    QCOMPARE(QByteArray::fromStdString(packed.packed_trx), trx);
    QCOMPARE(QByteArray::fromStdString(packed.packed_context_free_data), packedContextFreeData);
    // The compression name is written back as it was given, even when it is not a known one.
    const QJsonObject expected {{"compression", compression},
        {"packed_context_free_data", QString(packedContextFreeData)}, {"packed_trx", QString(trx)},
        {"signatures", QJsonArray {"SIG_K1_a", "SIG_K1_b"}}};
    QCOMPARE(packed.toJson().toObject(), expected);
}

void TransactionTest::packedJsonRoundTrip()
{
    const PackedTransaction unsignedPacked(sampleTransaction(), "none");
    QCOMPARE(unsignedPacked.toJson().toObject().value("signatures").toArray(), QJsonArray());

    SignedTransaction t = sampleTransaction();
    t.setSignatures({"SIG_K1_a"});
    const PackedTransaction original(t, "none");
    // Starts with another compression and no signatures, so equality after fromJson() proves that
    // the name and the packed texts were replaced. The second read then adds the signature again,
    // because signatures are appended.
    PackedTransaction read(SignedTransaction(), "zlib");
    read.fromJson(original.toJson());
    QCOMPARE(read.toJson(), original.toJson());
    read.fromJson(original.toJson());
    QCOMPARE(read.signatures, (std::vector<std::string> {"SIG_K1_a", "SIG_K1_a"}));

    PackedTransaction untouched(t, "none");
    // Neither an object without members nor an array around a valid one may alter what the
    // constructor packed.
    untouched.fromJson(QJsonObject());
    untouched.fromJson(QJsonArray {original.toJson()});
    QCOMPARE(untouched.toJson(), original.toJson());

    QCOMPARE(hexOf(PackedTransaction::compress({1, 2}, PackedTransaction::none)), QByteArray("0102"));
    QVERIFY(PackedTransaction::compress({1, 2}, PackedTransaction::zlib).empty());
    QCOMPARE(hexOf(PackedTransaction::packCtxFreeData({}, PackedTransaction::zlib)), QByteArray("00"));
    QCOMPARE(hexOf(PackedTransaction::packTxn(t, PackedTransaction::none)), serializedHex(t));
}

void TransactionTest::createTransaction_data()
{
    QTest::addColumn<QByteArray>("info");
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QString>("expiration");
    // Thirteen zero bytes: expiration, block number, prefix and the three usage and delay numbers.
    // A reply that cannot be used gives this header instead of an error.
    const QByteArray zeros = "00000000"
                             "0000"
                             "00000000"
                             "000000";
    const QByteArray reference = "a086a1b2c3d4"
                                 "000000";
    QTest::newRow("empty reply") << QByteArray() << zeros << "";
    QTest::newRow("not JSON") << QByteArray("<html>") << zeros << "";
    QTest::newRow("array") << QByteArray("[1,2]") << zeros << "";
    QTest::newRow("wrong member types") << QByteArray(R"({"head_block_id": 5, "head_block_time": []})") << zeros << "";
    QTest::newRow("block id only") << QByteArray(R"({"head_block_id": ")" + blockId + "\"}") << "00000000" + reference
                                   << "";
    // The empty header column marks a row whose expiration parses. Its bytes would depend on the
    // time zone, so the test checks the expiration as text and leaves its bytes out. The time is
    // taken from the reply unchanged, with nothing added.
    QTest::newRow("reply") << QByteArray(R"({"head_block_num": 100000, "head_block_id": ")" + blockId +
                                  R"(", "head_block_time": "2018-04-01T10:00:00.500"})")
                           << QByteArray() << "2018-04-01T10:00:00.500";
}

void TransactionTest::createTransaction()
{
    QFETCH(QByteArray, info);
    QFETCH(QByteArray, header);
    QFETCH(QString, expiration);
    const SignedTransaction t = ChainManager::createTransaction(
        "eosio", "newaccount", "0a1b", ChainManager::getActivePermission("alice"), info);
    QCOMPARE(QString::fromStdString(t.expiration), expiration);
    const QByteArray body = "00"
                            "01" +
        aliceActionHex("0a1b") + "00";
    const QByteArray bytes = serializedHex(t);
    // mid(8) skips the eight hex digits of the four expiration bytes and starts at the reference
    // block.
    if (header.isEmpty())
        QCOMPARE(bytes.mid(8),
            "a086a1b2c3d4"
            "000000" +
                body);
    else
        QCOMPARE(bytes, header + body);
    QVERIFY(t.getSignatures().empty());
    QVERIFY(t.getCtxFreeData().empty());
    QVERIFY(t.context_free_actions.empty());
}

void TransactionTest::activePermission()
{
    // The account is not checked: an empty one still gives "@active".
    QCOMPARE(ChainManager::getActivePermission("alice"), std::vector<std::string> {"alice@active"});
    QCOMPARE(ChainManager::getActivePermission(""), std::vector<std::string> {"@active"});
    const SignedTransaction t =
        ChainManager::createTransaction("eosio.token", "transfer", "", {"bob@owner", "alice@active"}, QByteArray());
    QCOMPARE(t.actions.size(), size_t(1));
    // Each "actor@permission" text is split into two names. bob@owner stays ahead of alice@active,
    // so the levels keep the order given and are not sorted. The final 00 is the length of the
    // empty data.
    QCOMPARE(serializedHex(t.actions.front()),
        "00a6823403ea3055"
        "000000572d3ccdcd"
        "02"
        "0000000000000e3d"
        "0000000080ab26a7" +
            alice + active + "00");
}

QTEST_GUILESS_MAIN(TransactionTest)
#include "TransactionTest.moc"
