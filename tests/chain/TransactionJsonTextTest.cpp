/*
 * Checks that the hand-written JSON text equals QJsonDocument's indented output byte for byte, so
 * bodies can be sent without building a document first. Each test drives IndentedJson through
 * nested begin and end calls, takes the bytes from finish(), and compares them with a QJsonObject
 * holding the same data. QJsonObject keeps its members sorted by key, so names have to be written
 * in that order: "available_keys" before "transaction", for instance. The written bytes are then
 * parsed again and compared as objects.
 */
#include "Chain/TransactionJsonText.h"
#include "Chain/IndentedJson.h"
#include "Chain/PackedTransaction.h"
#include "Chain/SignedTransaction.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

// The request bodies written as text must be the bytes QJsonDocument makes
// of the same objects, and read back by it as those objects.

Q_DECLARE_METATYPE(SignedTransaction)

namespace {

// Takes a whole list of permission levels, so a row can have an action with none, one or several
// of them.
Action action(const std::string& account, const std::string& name, std::vector<TypePermissionLevel> levels,
    const std::string& data)
{
    Action made {TypeName(account), TypeName(name)};
    made.authorization = std::move(levels);
    made.setData(data);
    return made;
}

// Values sit at or beyond the edges of their fields: 0x1f2e3d does not fit in 16 bits, so its JSON
// form is 0x2e3d (11837), and 4294967295 is the largest 32-bit prefix, too big for a signed int.
SignedTransaction header(const std::string& expiration)
{
    SignedTransaction transaction;
    transaction.setExpiration(expiration);
    transaction.ref_block_num = 0x1f2e3d;
    transaction.ref_block_prefix = 4294967295u;
    transaction.max_net_usage_words = 70;
    transaction.max_kcpu_usage = 255;
    transaction.delay_sec = 30;
    return transaction;
}

// Fills each list with entries that differ in shape: two, no and one permission levels, empty and
// non-empty data, and an extension left at its defaults beside one with the largest 16-bit type.
SignedTransaction everyList()
{
    SignedTransaction transaction = header("2026-03-01T12:00:00.500");
    transaction.actions = {action("eosio.token", "transfer", {{"alice", "active"}, {"bob", "owner"}}, "00ff10a0"),
        action("eosio", "buyrambytes", {}, ""), action("a.b.c", "x", {{"z", "active"}}, "0123456789abcdef")};
    transaction.context_free_actions = {action("eosio.null", "nonce", {}, "0a0b")};
    transaction.context_free_data = {"c0ffee", ""};
    transaction.signatures = {"SIG_K1_first", "SIG_K1_second"};
    TransactionExtension extension;
    extension.type = 65535;
    extension.data = {0, 1, 254};
    transaction.transaction_extensions = {extension, TransactionExtension()};
    return transaction;
}

// The reference output. Its text ends with a newline after the closing brace, so finish() has to
// supply one too.
QByteArray indented(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

} // namespace

class TransactionJsonTextTest : public QObject {
    Q_OBJECT

private slots:
    void transactionBodies_data();
    void transactionBodies();
    void texts_data();
    void texts();
};

void TransactionJsonTextTest::transactionBodies_data()
{
    QTest::addColumn<SignedTransaction>("transaction");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("nothing but a header, no keys") << header("") << QStringList();
    QTest::newRow("every list, two keys") << everyList()
                                          << QStringList {"EOS6MRyAjQq8ud7hVNYcfnVPJqcVpscN5So8BhtHuGYqET5GDW5CV",
                                                 "EOS6UUbAGbTLLWfY2gAc8XmjGBz2c7WT4fYB5r1L1aHDwAY88ujex"};
}

void TransactionJsonTextTest::transactionBodies()
{
    // The fetched transaction must stay non-const: toJson() on a const one leaves out the
    // signatures, and the expected object would then lack them.
    QFETCH(SignedTransaction, transaction);
    QFETCH(QStringList, keys);

    IndentedJson json;
    json.beginObject();
    json.name("available_keys");
    json.beginArray();
    for (const QString& key : keys)
        json.string(key);
    json.endArray();
    json.name("transaction");
    writeTransactionJson(json, transaction);
    json.endObject();
    const QByteArray body = json.finish();
    const QJsonObject expected {
        {"available_keys", QJsonArray::fromStringList(keys)}, {"transaction", transaction.toJson().toObject()}};
    QCOMPARE(body, indented(expected));
    QCOMPARE(QJsonDocument::fromJson(body).object(), expected);

    // "none" is the compression name that yields transaction bytes; with "zlib" packed_trx would
    // be empty and the comparison would cover less.
    const PackedTransaction packed(transaction, "none");
    const QByteArray packedBody = packedTransactionText(packed);
    QCOMPARE(packedBody, indented(packed.toJson().toObject()));
    QCOMPARE(QJsonDocument::fromJson(packedBody).object(), packed.toJson().toObject());
}

// Texts that need escapes, at their start, middle and end, and UTF-8 text,
// in a member and in an array, around empty and nested containers.
void TransactionJsonTextTest::texts_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("quote and backslash") << QString("\"a\\b\"");
    QTest::newRow("short escapes") << QString("\b\f\n\r\t");
    // The length is explicit: 01, x, 1f, y, 7f make five bytes. JSON requires escapes below 0x20,
    // so 7f stays plain.
    QTest::newRow("other control characters") << QString::fromUtf8("\x01x\x1fy\x7f", 5);
    QTest::newRow("long plain run, then an escape") << QString(40, 'h') + "\n" + QString(9, 'h');
    // Seven plain characters and one escape make eight, so the escape falls on the last place of
    // each group, 72 characters in all.
    QTest::newRow("escape in every eight") << QString("abcdefg\"abcdefg\\abcdefg\x02").repeated(3);
    QTest::newRow("UTF-8") << QString::fromUtf8("Zürich \xF0\x9F\x98\x80 \xE2\x82\xAC");
}

void TransactionJsonTextTest::texts()
{
    QFETCH(QString, text);
    IndentedJson json;
    json.beginObject();
    json.name("empty array");
    json.beginArray();
    json.endArray();
    json.name("empty object");
    json.beginObject();
    json.endObject();
    json.name("list");
    json.beginArray();
    json.string(text);
    json.beginObject();
    json.name(text.toStdString());
    // This is -(2^53 - 1); up to that magnitude a double holds each integer exactly, so the number
    // survives parsing.
    json.number(-9007199254740991);
    json.endObject();
    json.endArray();
    json.name("text");
    json.string(text);
    json.endObject();
    const QByteArray written = json.finish();

    const QJsonObject expected {
        {"empty array", QJsonArray()},
        {"empty object", QJsonObject()},
        {"list", QJsonArray {text, QJsonObject {{text, qint64(-9007199254740991)}}}},
        {"text", text},
    };
    QCOMPARE(written, indented(expected));
    QCOMPARE(QJsonDocument::fromJson(written).object(), expected);
}

// The moc include must follow because the Q_OBJECT class is defined in this source file rather
// than in a header.
QTEST_GUILESS_MAIN(TransactionJsonTextTest)
#include "TransactionJsonTextTest.moc"
