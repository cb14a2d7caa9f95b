/*
 * Holds Packer::pack to an exact text, and gives Packer::unpack what pack wrote, hand-made JSON
 * and random bytes. Qt Test runs a test once for each row of the _data method that bears its name.
 * The unpack rows start from an already filled plain_keys, so a part that the text does not set
 * shows up with its old value. Small helpers turn number words into digests and carry text between
 * QByteArray and SecretText.
 */
#include "Wallet/Packer.h"
#include "support/SecretKeyMaps.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <random>

// The container text: its exact form, and how any bytes read back.

using KeyMap = QMap<QString, QString>;
using Words = QVector<quint64>;
// Qt needs these to carry the aliases through addColumn and QFETCH, and they have to stand outside
// any namespace.
Q_DECLARE_METATYPE(KeyMap)
Q_DECLARE_METATYPE(Words)

namespace {

// Puts the lowest byte of each word first: 256 becomes 00 01 and six more zero bytes. More than
// eight words would run past the 64 bytes of the digest.
sha512 digestFromWords(const Words& words)
{
    sha512 digest;
    for (int w = 0; w < words.size(); ++w) {
        for (int i = 0; i < 8; ++i)
            digest.data()[8 * w + i] = uint8_t(words[w] >> (8 * i));
    }
    return digest;
}

// Copies by range, so zero bytes go through instead of ending the text.
SecretText toVector(const QByteArray& bytes)
{
    return SecretText(bytes.begin(), bytes.end());
}

QByteArray toBytes(const SecretText& bytes)
{
    return QByteArray(bytes.data(), int(bytes.size()));
}

// What every unpack row starts from, so that rows can show what is kept.
plain_keys preset()
{
    return plain_keys {digestFromWords(Words(8, 7)), secretKeys({{"EOSpre", "5pre"}})};
}

} // namespace

// A Q_OBJECT class inside a .cpp needs the moc include at the end of the file.
class PackerTest : public QObject {
    Q_OBJECT

private slots:
    void packWritesIndentedContainer_data();
    void packWritesIndentedContainer();
    void packRoundTripsAnyText();
    void labelsFollowTheKeys();
    void unpack_data();
    void unpack();
    void unpackSurvivesRandomBytes();
};

void PackerTest::packWritesIndentedContainer_data()
{
    QTest::addColumn<Words>("words");
    QTest::addColumn<KeyMap>("keys");
    QTest::addColumn<QByteArray>("text");

    // The words try the edges of 64 bits: the largest value, the top bit alone
    // (9223372036854775808, too big for a signed number), and a lone bit in the second and in the
    // last byte. They are quoted because a JSON number read as a double is exact only up to 2^53.
    const QByteArray checksum = "    \"checksum\": [\n"
                                "        \"1\",\n"
                                "        \"18446744073709551615\",\n"
                                "        \"9223372036854775808\",\n"
                                "        \"256\",\n"
                                "        \"0\",\n"
                                "        \"0\",\n"
                                "        \"0\",\n"
                                "        \"72057594037927936\"\n"
                                "    ],\n";
    const Words words {1, ~0ULL, 1ULL << 63, 256, 0, 0, 0, 1ULL << 56};
    // 'B' sorts before 'b', so "EOSB" is written first though it is given second. The names differ
    // only in case and must stay two keys.
    QTest::newRow("two keys, given out of order") << words << KeyMap {{"EOSb", "5b"}, {"EOSB", "5B"}}
                                                  << "{\n" + checksum +
            "    \"keys\": [\n"
            "        {\n"
            "            \"EOSB\": \"5B\"\n"
            "        },\n"
            "        {\n"
            "            \"EOSb\": \"5b\"\n"
            "        }\n"
            "    ]\n"
            "}\n";
    // An empty list still has its brackets on separate lines.
    QTest::newRow("no keys") << words << KeyMap {}
                             << "{\n" + checksum +
            "    \"keys\": [\n"
            "    ]\n"
            "}\n";
}

void PackerTest::packWritesIndentedContainer()
{
    QFETCH(Words, words);
    QFETCH(KeyMap, keys);
    QFETCH(QByteArray, text);

    QCOMPARE(toBytes(Packer::pack(plain_keys {digestFromWords(words), secretKeys(keys)})), text);
}

// Imported texts are kept exactly, whatever they hold; the reader stops at the
// first zero byte, so the text may never contain one.
void PackerTest::packRoundTripsAnyText()
{
    // The pairs hold what JSON must escape (quotes, backslash, newline, control characters and
    // zero) and letters of two, three and four UTF-8 bytes. QChar(0) is added by hand because a
    // string literal would end at a zero.
    const KeyMap keys {{"EOS\"quoted\\", "5 with space\n"},
        {QString("EOSnul") + QChar(0) + "inside", QString("5\x01\x1f") + QChar(0)},
        {QString::fromUtf8("EOS\xc3\xa9\xe2\x82\xac"), QString::fromUtf8("5\xf0\x9f\x94\x91")}};
    const sha512 digest = digestFromWords({3, 1, 4, 1, 5, 9, 2, 6});
    const SecretText text = Packer::pack(plain_keys {digest, secretKeys(keys)});
    QVERIFY(std::find(text.begin(), text.end(), '\0') == text.end());

    plain_keys read;
    Packer::unpack(text, read);
    QCOMPARE(plainKeys(read.keys), keys);
    QVERIFY(read.checksum == digest);
}

// Labels make a third member after "keys"; a reader that knows none still
// reads the keys of such a container, and what has labels keeps them.
void PackerTest::labelsFollowTheKeys()
{
    const sha512 digest = digestFromWords({2, 7, 1, 8, 2, 8, 1, 8});
    const KeyMap keys {{"EOSa", "5a"}, {"EOSb", "5b"}};
    const KeyMap labels {{"EOSa", "pending: account alice"}, {"EOSb", "account \"b\" active"}};
    const QByteArray text = toBytes(Packer::pack(plain_keys {digest, secretKeys(keys), labels}));
    const QJsonObject container = QJsonDocument::fromJson(text).object();
    // QJsonObject lists its names sorted, so this shows which members exist, not their order in
    // the text.
    QCOMPARE(container.keys(), QStringList({"checksum", "keys", "labels"}));
    QCOMPARE(container.value("labels").toObject(),
        QJsonObject({{"EOSa", "pending: account alice"}, {"EOSb", "account \"b\" active"}}));

    plain_keys read;
    Packer::unpack(SecretText(text.begin(), text.end()), read);
    QCOMPARE(plainKeys(read.keys), keys);
    QCOMPARE(read.labels, labels);
    QVERIFY(read.checksum == digest);

    QJsonObject withoutLabels = container;
    withoutLabels.remove("labels");
    // With no labels, pack must leave the member out altogether rather than write an empty one.
    QCOMPARE(toBytes(Packer::pack(plain_keys {digest, secretKeys(keys)})), QJsonDocument(withoutLabels).toJson());
}

void PackerTest::unpack_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Words>("words");
    QTest::addColumn<KeyMap>("keys");

    // kept and pre repeat what preset() holds; change them together. A row that expects both says
    // that unpack touched nothing.
    const Words kept(8, 7);
    const KeyMap pre {{"EOSpre", "5pre"}};
    // Adds to the preset pairs, replacing one of the same name, because unpack adds to the keys
    // already there.
    auto with = [&pre](const KeyMap& more) {
        KeyMap all = pre;
        for (auto it = more.begin(); it != more.end(); ++it)
            all.insert(it.key(), it.value());
        return all;
    };

    QTest::newRow("empty") << QByteArray() << kept << pre;
    QTest::newRow("not JSON") << QByteArray("\x8f\x01garbage", 9) << kept << pre;
    // About a million open brackets: a reader that recursed without a depth limit could run out of
    // stack here.
    QTest::newRow("deeply nested") << QByteArray(R"({"keys": )") + QByteArray(1 << 20, '[') << kept << pre;
    // The inner object would be valid alone, but nothing is read unless the top level is an
    // object.
    QTest::newRow("array at the top") << QByteArray(R"([{"keys": [{"EOSk": "5k"}]}])") << kept << pre;
    QTest::newRow("eight words") << QByteArray(R"({"checksum": ["1","2","3","4","5","6","7","18446744073709551615"]})")
                                 << Words {1, 2, 3, 4, 5, 6, 7, ~0ULL} << pre;
    // Words are replaced one by one, so the five that are not given stay at 7.
    QTest::newRow("fewer than eight words")
        << QByteArray(R"({"checksum": ["1", "2", "3"]})") << Words {1, 2, 3, 7, 7, 7, 7, 7} << pre;
    QTest::newRow("more than eight words") << QByteArray(R"({"checksum": ["1","2","3","4","5","6","7","8","9","10"]})")
                                           << Words {1, 2, 3, 4, 5, 6, 7, 8} << pre;
    // A word that is present but unreadable becomes 0 instead of keeping its old 7.
    // 18446744073709551616 is one past the largest 64-bit value, and a bare 1 is not a string.
    // "42" still lands in its own place, the seventh.
    QTest::newRow("words that do not read")
        << QByteArray(R"({"checksum": [1, "x", "-1", "18446744073709551616", "", null, "42", true]})")
        << Words {0, 0, 0, 0, 0, 0, 42, 0} << pre;
    QTest::newRow("members of the wrong type")
        << QByteArray(R"({"checksum": "1", "keys": {"EOSk": "5k"}})") << kept << pre;
    // "EOSa" is taken though it is written second, and "EOSz" is dropped.
    QTest::newRow("two-member object gives the smaller name")
        << QByteArray(R"({"keys": [{"EOSz": "5z", "EOSa": "5a"}]})") << kept << with({{"EOSa", "5a"}});
    // An unusable element is skipped without ending the list, so the last pair is still read.
    QTest::newRow("elements that are not objects, and empty objects")
        << QByteArray(R"({"keys": [1, "EOSs", ["EOSx", "5x"], {}, null, {"EOSk": "5k"}]})") << kept
        << with({{"EOSk", "5k"}});
    // The name is kept with an empty value.
    QTest::newRow("value that is not a string")
        << QByteArray(R"({"keys": [{"EOSn": 5}]})") << kept << with({{"EOSn", ""}});
    // The same rule reaches keys held before the call: "EOSpre" loses its preset value.
    QTest::newRow("later pair replaces earlier")
        << QByteArray(R"({"keys": [{"EOSr": "first"}, {"EOSr": "second"}, {"EOSpre": "new"}]})") << kept
        << KeyMap {{"EOSpre", "new"}, {"EOSr", "second"}};
    const QByteArray zero(1, '\0');
    // What follows the zero is broken JSON, so the row passes only if it is never parsed.
    QTest::newRow("zero byte ends the text")
        << QByteArray(R"({"keys": [{"EOSq": "5q"}]})") + zero + R"({"keys": [{)" << kept << with({{"EOSq", "5q"}});
    // Cut at the zero, the text is incomplete JSON and gives no keys at all.
    QTest::newRow("zero byte inside the object")
        << QByteArray(R"({"keys": [{"EOSq": )") + zero + R"("5q"}]})" << kept << pre;
}

void PackerTest::unpack()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Words, words);
    QFETCH(KeyMap, keys);

    plain_keys plain = preset();
    Packer::unpack(toVector(bytes), plain);
    QCOMPARE(plainKeys(plain.keys), keys);
    QVERIFY(plain.checksum == digestFromWords(words));
}

// Random bytes, and random cuts of a real container, read without harm.
void PackerTest::unpackSurvivesRandomBytes()
{
    // A fixed seed makes a failing round repeat on the next run.
    std::mt19937_64 rng(20240611);
    const SecretText container = Packer::pack(preset());
    for (int round = 0; round < 2000; ++round) {
        // The remainder is below the size, so at least the last byte is missing.
        SecretText bytes(container.begin(), container.begin() + std::ptrdiff_t(rng() % container.size()));
        const int flips = int(rng() % 4);
        // The check for empty comes first because a cut may leave no bytes, and the remainder by
        // zero is undefined.
        for (int f = 0; f < flips && !bytes.empty(); ++f)
            bytes[rng() % bytes.size()] = char(rng());
        // Odd rounds throw the cut away for up to 299 wholly random bytes.
        if (round % 2) {
            bytes.resize(rng() % 300);
            for (char& b : bytes)
                b = char(rng());
        }
        plain_keys plain;
        Packer::unpack(bytes, plain);
        // plain starts empty and the container holds a single pair, so a second key would be one
        // the reader made up.
        QVERIFY(plain.keys.size() <= 1);
    }
}

QTEST_GUILESS_MAIN(PackerTest)
#include "PackerTest.moc"
