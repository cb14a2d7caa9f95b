/*
 * Compares the direct container code with a reference built on Qt's JSON classes. Packer turns
 * plain_keys into text, or a case spells the text out; the text, often changed by one byte, then
 * goes to a direct reader, to Packer::unpack and to parsedByQt(), and the results must agree. A
 * direct reader says by its return value whether it took the text, and the direct columns and
 * counters check that value, so that a reader which refused everything could not pass.
 */
#include "Wallet/CanonicalContainer.h"
#include "Wallet/Packer.h"
#include "Wallet/SecretJsonContainer.h"
#include "support/SecretKeyMaps.h"

#include <QtTest>

#include <limits>

// The direct reader and writer must read and write every container they take
// exactly as Qt's JSON parser and writer do, and must take the ones Packer
// writes for ordinary keys; everything else they leave to Qt.

using KeyMap = QMap<QString, QString>;
using Words = QVector<quint64>;
// The aliases are needed here: the comma in QMap<QString, QString> would split the argument of the
// macro. The declarations let both types travel through the QVariant based test tables.
Q_DECLARE_METATYPE(KeyMap)
Q_DECLARE_METATYPE(Words)

namespace {

// Stores the lowest byte first, whatever the byte order of the machine: word 1 with value 258 sets
// byte 8 to 2, byte 9 to 1 and bytes 10 to 15 to 0.
void setWord(sha512& digest, int word, quint64 value)
{
    for (int i = 0; i < 8; ++i)
        digest.data()[8 * word + i] = uint8_t(value >> (8 * i));
}

// Takes at most eight words, since a ninth would be written past the 64 bytes of the digest.
sha512 digestOf(const Words& words)
{
    sha512 digest;
    for (int w = 0; w < words.size(); ++w)
        setWord(digest, w, words[w]);
    return digest;
}

QByteArray packed(const plain_keys& plain)
{
    const SecretText text = Packer::pack(plain);
    return QByteArray(text.data(), int(text.size()));
}

// The container as Qt's JSON writer writes it.
QByteArray writtenByQt(const plain_keys& plain)
{
    // Works from the highest byte down, undoing setWord(): bytes 2, 1, 0, 0, 0, 0, 0, 0 give 258.
    // The words go out as texts because a double holds whole numbers exactly only up to 2^53,
    // while a word can reach 2^64 - 1.
    QJsonArray words;
    for (int w = 0; w < 8; ++w) {
        quint64 value = 0;
        for (int i = 7; i >= 0; --i)
            value = value << 8 | plain.checksum.data()[8 * w + i];
        words.append(QString::number(value));
    }
    QJsonArray keys;
    // QMap iterates in ascending key order, which fixes the order of the array and makes a
    // comparison byte by byte possible.
    for (auto it = plain.keys.constBegin(); it != plain.keys.constEnd(); ++it)
        keys.append(QJsonObject {{it.key(), QString::fromUtf8(it.value().data(), int(it.value().size()))}});
    QJsonObject container {{"checksum", words}, {"keys", keys}};
    QJsonObject labels;
    for (auto it = plain.labels.constBegin(); it != plain.labels.constEnd(); ++it)
        labels.insert(it.key(), it.value());
    // A wallet without labels has no labels member, rather than an empty one.
    if (!labels.isEmpty())
        container.insert("labels", labels);
    return QJsonDocument(container).toJson();
}

// The container as Qt's JSON parser reads it: up to eight checksum texts
// as unsigned decimal numbers, and the first member of every key object.
plain_keys parsedByQt(const QByteArray& text)
{
    plain_keys plain;
    const QJsonDocument document = QJsonDocument::fromJson(text);
    // Text that is no JSON, or has no object at the top, gives the same result as an empty
    // plain_keys. Callers rely on this to compare broken texts too.
    if (!document.isObject())
        return plain;
    const QJsonArray words = document.object().value("checksum").toArray();
    for (int i = 0; i < words.size() && i < 8; ++i) {
        bool ok = false;
        // An element that is not a string becomes an empty text, fails the conversion and counts
        // as 0, just like a number beyond 64 bits.
        const quint64 value = words.at(i).toString().toULongLong(&ok, 10);
        setWord(plain.checksum, i, ok ? value : 0);
    }
    for (const QJsonValue& element : document.object().value("keys").toArray()) {
        const QJsonObject pair = element.toObject();
        // Qt keeps the names of an object sorted and the last value of a repeated name, so begin()
        // is the smallest name: from EOSb, EOSa, EOSc, EOSa with the values 1 to 4 comes EOSa with
        // 4. The one-entry map serves only to turn the text into the secret type.
        if (!pair.isEmpty())
            plain.keys.insert(pair.begin().key(), secretKeys({{"", pair.begin().value().toString()}}).first());
    }
    const QJsonObject labels = document.object().value("labels").toObject();
    for (auto it = labels.begin(); it != labels.end(); ++it)
        plain.labels.insert(it.key(), it.value().toString());
    return plain;
}

plain_keys unpacked(const QByteArray& text)
{
    // Starts empty, so for a text that unpack cannot read the outcome has to equal the empty one
    // of parsedByQt().
    plain_keys plain;
    Packer::unpack(SecretText(text.begin(), text.end()), plain);
    return plain;
}

bool same(const plain_keys& a, const plain_keys& b)
{
    return a.checksum == b.checksum && a.keys == b.keys && a.labels == b.labels;
}

// checksumDigits() looks for the first word, 1, in the packed text. The last word is the largest
// possible, so that an extra digit in it leads past 64 bits.
const plain_keys smallWallet {digestOf({1, 0, 2, 0, 3, 0, 4, std::numeric_limits<quint64>::max()}),
    secretKeys({{"EOS6a", "5Ka"}, {"EOS7b", "5Kb"}})};

// The texts one byte away from text at position i: that byte removed, or
// replaced by one of bytes, or one of bytes inserted before it.
QVector<QByteArray> editsAt(const QByteArray& text, int i, const QByteArray& bytes)
{
    QVector<QByteArray> edits;
    // With i equal to the size there is nothing to remove or replace, and the edits are the bytes
    // appended at the end.
    if (i < text.size())
        edits << QByteArray(text).remove(i, 1);
    for (char c : bytes) {
        // Replacing a character by itself would give the unchanged text. Inserting the same
        // character again does make a new one, so insertion has no such test.
        if (i < text.size() && text[i] != c)
            edits << QByteArray(text).replace(i, 1, QByteArray(1, c));
        edits << QByteArray(text).insert(i, c);
    }
    return edits;
}

} // namespace

class CanonicalContainerTest : public QObject {
    Q_OBJECT

private slots:
    void packedContainers_data();
    void packedContainers();
    void checksumDigits_data();
    void checksumDigits();
    void everyNearbyTextReadsAsQtReadsIt();
    void refusedTextLeavesPlainUntouched();
    void otherLayoutsReadAsQtReadsThem_data();
    void otherLayoutsReadAsQtReadsThem();
    void everyTextNearOtherLayoutsReadsAsQtReadsIt();
};

void CanonicalContainerTest::packedContainers_data()
{
    QTest::addColumn<Words>("words");
    QTest::addColumn<KeyMap>("keys");
    QTest::addColumn<KeyMap>("labels");
    QTest::addColumn<bool>("direct");

    // Covers the step from one digit to two at 9 and 10, 2^32 as a value whose low four bytes are
    // all zero, and 2^64 - 1 as the longest number.
    const Words words {0, 1, 9, 10, 4294967296ULL, 18446744073709551615ULL, 12345678901234567890ULL, 7};
    // Round brackets make eight words of 0; braces would make the two words 8 and 0.
    QTest::newRow("no keys") << Words(8, 0) << KeyMap() << KeyMap() << true;
    QTest::newRow("one key") << words << KeyMap {{"EOS5abc", "5Jxyz"}} << KeyMap() << true;
    // Brackets, colons and commas inside a text must not be taken for structure, and an empty name
    // with an empty text is still a key.
    QTest::newRow("keys out of the way of JSON")
        << words << KeyMap {{"EOS a", "5 b"}, {"EOS{}[],:", "~!@#$%^&*()/'`"}, {"", ""}} << KeyMap() << true;
    QTest::newRow("quote") << words << KeyMap {{"EOS\"q", "5K"}} << KeyMap() << false;
    QTest::newRow("backslash") << words << KeyMap {{"EOS", "5\\K"}} << KeyMap() << false;
    QTest::newRow("control character") << words << KeyMap {{"EOS\tx", "5K"}} << KeyMap() << false;
    // JSON lets 0x7f stand without an escape, yet the direct path is expected to leave it to Qt,
    // in writing and in reading.
    QTest::newRow("delete character") << words << KeyMap {{"EOS", QString("5K") + QChar(0x7f)}} << KeyMap() << false;
    QTest::newRow("non-ASCII") << words << KeyMap {{QString("EOS") + QChar(0xe9), "5K"}} << KeyMap() << false;
    const KeyMap pair {{"EOS6a", "5Ka"}, {"EOS7b", "5Kb"}};
    QTest::newRow("labels") << words << pair << KeyMap {{"EOS6a", "pending: account alice"}, {"EOS7b", "x"}} << true;
    QTest::newRow("labels without keys") << words << KeyMap() << KeyMap {{"EOS6a", "account bob owner"}} << true;
    QTest::newRow("empty label") << words << pair << KeyMap {{"EOS7b", ""}} << true;
    QTest::newRow("label with a quote") << words << pair << KeyMap {{"EOS6a", "account \"b\""}} << false;
    QTest::newRow("non-ASCII label") << words << pair << KeyMap {{"EOS6a", QString("caf") + QChar(0xe9)}} << false;
    // Texts of key length are tested eight characters at a time: a character
    // that needs an escape, in the first group or a later one.
    const QString publicKey = "EOS6MRyAjQq8ud7hVNYcfnVPJqcVpscN5So8BhtHuGYqET5GDW5CV";
    const QString wif = "5KQwrPbwdL6PhXujxW37FSSQZ1JiwsST4cqQzDeyXtP79zkvFD3";
    // With 53 and 51 characters these texts do not divide by eight: 5 and 3 characters remain
    // after six full groups, so the remainder is covered as well.
    QTest::newRow("key-length texts") << words << KeyMap {{publicKey, wif}} << KeyMap() << true;
    const struct {
        const char* name;
        int at;
        QChar c;
    } faults[] = {{"quote in the first eight", 5, '"'}, {"backslash further on", 21, '\\'},
        {"control character further on", 40, QChar(0x1f)}, {"delete character", 9, QChar(0x7f)},
        {"character above Latin-1", 30, QChar(0x100)}, {"highest unit", 12, QChar(0xffff)}};
    // Positions count from 0: 5 lies in the first group of eight, 9 and 12 in the second, 21 in
    // the third, 30 in the fourth, and 40 opens the sixth.
    for (const auto& fault : faults) {
        QString changed = wif;
        changed[fault.at] = fault.c;
        QTest::newRow(fault.name) << words << KeyMap {{publicKey, changed}} << KeyMap() << false;
    }
}

// Packer writes the bytes Qt writes and reads them back whole, directly
// whenever no character needs an escape in JSON.
void CanonicalContainerTest::packedContainers()
{
    QFETCH(Words, words);
    QFETCH(KeyMap, keys);
    QFETCH(KeyMap, labels);
    QFETCH(bool, direct);
    const plain_keys original {digestOf(words), secretKeys(keys), labels};
    const QByteArray text = packed(original);
    QCOMPARE(text, writtenByQt(original));

    SecretText written;
    QCOMPARE(writeCanonicalContainer(original, written), direct);
    // A refused write must leave nothing behind in written, not even a beginning.
    QVERIFY(direct || written.empty());
    plain_keys read;
    // Where direct is false the text was still packed in full, so this also shows that the reader
    // refuses what the direct writer would not have written.
    QCOMPARE(readCanonicalContainer(text.constData(), size_t(text.size()), read), direct);
    QVERIFY(same(unpacked(text), original));
    QVERIFY(same(parsedByQt(text), original));
}

void CanonicalContainerTest::checksumDigits_data()
{
    QTest::addColumn<QByteArray>("digits");
    QTest::newRow("largest word") << QByteArray("18446744073709551615");
    // This is 2^64, which a reader that let the number wrap around would also turn into 0. The
    // next row tells the two apart: it is odd, so its wrapped value could not be 0.
    QTest::newRow("one past it") << QByteArray("18446744073709551616");
    QTest::newRow("far past it") << QByteArray("99999999999999999999999");
    QTest::newRow("leading zeros") << QByteArray("000042");
    QTest::newRow("zero") << QByteArray("0");
}

// Numbers the writer never makes still read as QString::toULongLong reads
// them, a value beyond 64 bits as zero.
void CanonicalContainerTest::checksumDigits()
{
    QFETCH(QByteArray, digits);
    QByteArray text = packed(smallWallet);
    // The eight spaces are two levels of Qt's indentation, an array inside the top object. The
    // check that follows makes sure that replace() finds its line; without it a change of layout
    // would leave the text as it was and every row would pass.
    const QByteArray first = "        \"1\",\n";
    QVERIFY(text.contains(first));
    text.replace(first, "        \"" + digits + "\",\n");

    plain_keys read;
    QVERIFY(readCanonicalContainer(text.constData(), size_t(text.size()), read));
    QVERIFY(same(read, parsedByQt(text)));
}

// Every text one byte away from a packed container, deleted, replaced or
// inserted: whatever the direct reader accepts, it reads as Qt does, and
// unpack as a whole agrees with Qt for all of them.
void CanonicalContainerTest::everyNearbyTextReadsAsQtReadsIt()
{
    const QByteArray text = packed(smallWallet);
    const QByteArray bytes(" \"\\,:{}[]\n0a9\t", 14);
    QVector<QByteArray> nearby;
    // The loop runs to the size itself, one past the last character, to include texts with
    // something appended.
    for (int i = 0; i <= text.size(); ++i)
        nearby << editsAt(text, i, bytes);
    int direct = 0;
    for (const QByteArray& candidate : nearby) {
        const plain_keys byQt = parsedByQt(candidate);
        plain_keys read;
        if (readCanonicalContainer(candidate.constData(), size_t(candidate.size()), read)) {
            ++direct;
            QVERIFY2(same(read, byQt), candidate.constData());
        }
        // Holds for refused candidates too, where unpack has to reach Qt's result by another way.
        QVERIFY2(same(unpacked(candidate), byQt), candidate.constData());
    }
    // Changing a digit or a key character keeps the text canonical.
    QVERIFY(direct > 0);
}

void CanonicalContainerTest::refusedTextLeavesPlainUntouched()
{
    QByteArray text = packed(smallWallet);
    // Takes off the newline that ends Qt's indented output. The fault comes after the last key, so
    // a reader that filled plain while reading would have overwritten it by then.
    text.chop(1);
    plain_keys plain {digestOf(Words(8, 5)), secretKeys({{"EOSkept", "5kept"}})};
    QVERIFY(!readCanonicalContainer(text.constData(), size_t(text.size()), plain));
    QVERIFY(plain.checksum == digestOf(Words(8, 5)));
    QCOMPARE(plainKeys(plain.keys), (KeyMap {{"EOSkept", "5kept"}}));
}

void CanonicalContainerTest::otherLayoutsReadAsQtReadsThem_data()
{
    QTest::addColumn<QByteArray>("text");
    // Read without a JSON document, or left to Qt.
    QTest::addColumn<bool>("direct");
    QTest::newRow("compact") << QByteArray(R"({"checksum":["1","0","2"],"keys":[{"EOS6a":"5Ka"}]})") << true;
    QTest::newRow("members in another order, spaces of every kind")
        << QByteArray(" {\t\"keys\" :\r\n[ {\"EOS6a\" : \"5Ka\"} ] , \"checksum\":[ \"7\" ]\n}\n ") << true;
    QTest::newRow("repeated members: the last counts")
        << QByteArray(R"({"checksum":["1"],"keys":[{"EOSa":"5a"}],"checksum":["2"],"keys":[{"EOSb":"5b"}]})") << true;
    // The last occurrence decides even when its type is wrong, so both checksum and keys come out
    // empty here.
    QTest::newRow("repeated member of another type")
        << QByteArray(R"({"checksum":["1"],"keys":[{"EOSa":"5a"}],"checksum":true,"keys":"none"})") << true;
    QTest::newRow("key object: smallest name, its last value")
        << QByteArray(R"({"keys":[{"EOSb":"1","EOSa":"2","EOSc":"3","EOSa":"4"}]})") << true;
    QTest::newRow("escapes") << QByteArray(R"({"keys":[{"EOS\u0041\/":"5\"q\\\b\f\n\r\t\u0000"}]})") << true;
    QTest::newRow("other members, literals, empty containers")
        << QByteArray(R"({"v":{"a":[true,false,null,[],{}]},"keys":[1,[],{},null,{"EOSk":"5k"}],"x":""})") << false;
    // Differs from the row above only in the first element of keys, a text in place of the number
    // 1: the number alone sends that row to Qt.
    QTest::newRow("other members without numbers")
        << QByteArray(R"({"v":{"a":[true,false,null,[],{}]},"keys":["s",[],{},null,{"EOSk":"5k"}],"x":""})") << true;
    // Read as the words 0, 0, 12 and 0, and as two keys whose names are kept with empty texts.
    QTest::newRow("values that are not strings")
        << QByteArray(R"({"checksum":["",[],"12",{}],"keys":[{"EOSa":{"x":"y"}},{"EOSb":null}]})") << true;
    // Inside one object the last EOSa counts, but the second labels object replaces the first as a
    // whole: the result is EOSa with z, and no EOSb.
    QTest::newRow("labels, repeated and not strings")
        << QByteArray(R"({"keys":[{"EOSa":"5a"}],"labels":{"EOSa":"x","EOSa":"y","EOSb":null},"labels":{"EOSa":"z"}})")
        << true;
    // The first text is 2^64 and reads as 0; the ninth, 8, has no word to go to and is dropped.
    QTest::newRow("checksum beyond 64 bits and past eight words")
        << QByteArray(R"({"checksum":["18446744073709551616","1","2","3","4","5","6","7","8"]})") << true;
    QTest::newRow("number") << QByteArray(R"({"checksum":[5],"keys":[]})") << false;
    QTest::newRow("checksum text with a sign") << QByteArray(R"({"checksum":["+5"]})") << false;
    QTest::newRow("non-ASCII escape") << QByteArray(R"({"keys":[{"EOSa":"5\u00e9"}]})") << false;
    QTest::newRow("non-ASCII byte") << QByteArray("{\"keys\":[{\"EOSa\":\"5\xc3\xa9\"}]}") << false;
    QTest::newRow("raw control character") << QByteArray("{\"keys\":[{\"EOSa\":\"5\t\"}]}") << false;
    QTest::newRow("escape JSON does not define") << QByteArray(R"({"keys":[{"EOSa":"5\q"}]})") << false;
    QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf{\"keys\":[]}") << false;
    QTest::newRow("array at the top") << QByteArray(R"([{"keys":[]}])") << false;
    QTest::newRow("text after the object") << QByteArray(R"({"keys":[]} x)") << false;
    QTest::newRow("comma before the end") << QByteArray(R"({"keys":[{"EOSa":"5a"},]})") << false;
    // A hundred nested arrays, well formed, in a member that the container does not use: the depth
    // alone makes the direct reader give up.
    QTest::newRow("deep") << QByteArray(R"({"x":)") + QByteArray(100, '[') + QByteArray(100, ']') + "}" << false;
}

// Whatever the direct reader takes, it reads as Qt's parser does, and unpack
// as a whole agrees with Qt.
void CanonicalContainerTest::otherLayoutsReadAsQtReadsThem()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, direct);
    plain_keys read;
    QCOMPARE(readSecretJsonContainer(text.constData(), size_t(text.size()), read), direct);
    const plain_keys byQt = parsedByQt(text);
    // After a refusal the content of read is not looked at; only unpack has to match Qt then.
    if (direct) {
        QCOMPARE(plainKeys(read.keys), plainKeys(byQt.keys));
        QCOMPARE(read.labels, byQt.labels);
        QVERIFY(read.checksum == byQt.checksum);
    }
    QVERIFY(same(unpacked(text), byQt));
}

void CanonicalContainerTest::everyTextNearOtherLayoutsReadsAsQtReadsIt()
{
    const QByteArray texts[] = {
        R"({"checksum":["1","0","2"],"keys":[{"EOS6a":"5Ka","EOS5":"x"},{"EOS7b":"5\"\u0041"}],"labels":{"EOS6a":"l"}})",
        R"({"v":[true,null,{"a":"b"}],"keys":[{"EOSa":"5a"}],"keys":[{"EOSb":"5b"}],"checksum":["9"]})"};
    // Adds u and / to the bytes of the earlier case, because these texts contain escapes and an
    // edit can then make or break one.
    const QByteArray bytes(" \"\\,:{}[]\n0a9\tu/", 16);
    int direct = 0;
    int candidates = 0;
    for (const QByteArray& text : texts) {
        for (int i = 0; i <= text.size(); ++i) {
            for (const QByteArray& candidate : editsAt(text, i, bytes)) {
                ++candidates;
                plain_keys read;
                if (readSecretJsonContainer(candidate.constData(), size_t(candidate.size()), read)) {
                    ++direct;
                    QVERIFY2(same(read, parsedByQt(candidate)), candidate.constData());
                }
                QVERIFY2(same(unpacked(candidate), parsedByQt(candidate)), candidate.constData());
            }
        }
    }
    // Keeps the comparison inside the loop from becoming empty: out of 5000 candidates, more than
    // 500 would have to be read directly.
    QVERIFY(direct > candidates / 10);
}

QTEST_GUILESS_MAIN(CanonicalContainerTest)
#include "CanonicalContainerTest.moc"
