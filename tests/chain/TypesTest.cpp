/*
 * Pins down the binary and JSON forms of the chain types by comparing hex text from serializedHex
 * with expected strings joined from short hex pieces. Qt Test runs a slot once per row of the
 * table its partner ending in _data fills, with QFETCH reading the columns by name. Rows that hold
 * objects store them as shared pointers to const ISerializer, so one short test body covers
 * several types. Other tests build an object, change it through setters or fromJson, and look at
 * the bytes, the JSON or the name pairs from levelsOf. The hex constants below serve as building
 * blocks for many expected strings, so a change to one reaches many rows.
 */
#include "Chain/Action.h"
#include "Chain/EOSNewAccount.h"
#include "Chain/TypeAuthority.h"
#include "Chain/TypePermissionLevel.h"
#include "ChainTestSupport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

// Permission levels, authorities, actions and the newaccount arguments.
// Byte vectors with keys were encoded by the Antelope library.
class TypesTest : public QObject {
    Q_OBJECT

private slots:
    void permissionLevel();
    void permissionLevelFromJson_data();
    void permissionLevelFromJson();

    void authority_data();
    void authority();

    void actionBytes_data();
    void actionBytes();
    void actionAuthorizationTexts_data();
    void actionAuthorizationTexts();
    void actionAuthorizationTextsAppend();
    void actionJsonRoundTrip();
    void actionFromJsonIgnoresEmpty_data();
    void actionFromJsonIgnoresEmpty();

    void newAccount();
};

namespace {
const std::string devKey = "EOS6MRyAjQq8ud7hVNYcfnVPJqcVpscN5So8BhtHuGYqET5GDW5CV";
// The 33 bytes of the compressed public key inside devKey: one prefix byte 02 and 32 bytes of
// coordinate, without the checksum that the text form carries.
const QByteArray devKeyBytes = "02c0ded2bc1f1305fb0faac5e6c03ee3a1924234985427b6167ca569d13df435cf";
const QByteArray alice = "0000000000855c34";
// Names are 64-bit values packed from the top with five bits a character and stored low byte
// first. For "bob" the codes 7, 20, 7 are 00111 10100 00111, which makes the top bytes 3d 0e, so
// they come last and reversed as 0e3d.
const QByteArray bob = "0000000000000e3d";
const QByteArray carol = "000000008048af41";
const QByteArray active = "00000000a8ed3232";
const QByteArray eosio = "0000000000ea3055";

// Gives the readable form of a name, so that a failed comparison prints names rather than numbers.
QString text(const TypeName& name)
{
    return QString::fromStdString(name.to_string());
}

using Levels = QVector<QPair<QString, QString>>;

// Flattens the levels into name pairs in their stored order, so one comparison checks count, order
// and both names.
Levels levelsOf(const Action& action)
{
    Levels levels;
    for (const TypePermissionLevel& level : action.authorization)
        levels.append({text(level.actor), text(level.permission)});
    return levels;
}
} // namespace

using Serializable = std::shared_ptr<const ISerializer>;
// Qt needs these declarations to carry the types in test table columns, and they must stand
// outside the namespace. The macro takes a single argument, so a type with a comma in it, such as
// the pair list, has to go through an alias.
Q_DECLARE_METATYPE(Serializable)
Q_DECLARE_METATYPE(Levels)

void TypesTest::permissionLevel()
{
    TypePermissionLevel level("alice", "active");
    QCOMPARE(serializedHex(level), alice + active);
    const QJsonObject json = level.toJson().toObject();
    // The parentheses keep the commas inside the braces from being read as further macro
    // arguments.
    QCOMPARE(json, (QJsonObject {{"actor", "alice"}, {"permission", "active"}}));

    // Both setters overwrite the name given to the constructor, and the bytes that follow must
    // show no trace of alice or active.
    level.setAccount("bob");
    level.setPermission("owner");
    QCOMPARE(serializedHex(level), bob + "0000000080ab26a7");
    // A default level is two zero names, 16 bytes or 32 hex digits.
    QCOMPARE(serializedHex(TypePermissionLevel()), QByteArray(32, '0'));
}

void TypesTest::permissionLevelFromJson_data()
{
    // The rows fix one rule: an object with at least one member overwrites both names, while an
    // empty object or a value that is no object leaves the level as it was.
    QTest::addColumn<QJsonValue>("json");
    QTest::addColumn<QString>("actor");
    QTest::addColumn<QString>("permission");
    QTest::newRow("both") << QJsonValue(QJsonObject {{"actor", "bob"}, {"permission", "owner"}}) << "bob"
                          << "owner";
    // The permission was "active" before the read, so a missing member clears the name instead of
    // keeping the old one.
    QTest::newRow("actor only") << QJsonValue(QJsonObject {{"actor", "bob"}}) << "bob"
                                << "";
    QTest::newRow("unrelated member") << QJsonValue(QJsonObject {{"x", 1}}) << ""
                                      << "";
    // A member of the wrong type counts like a missing one and gives the empty name.
    QTest::newRow("wrong types") << QJsonValue(QJsonObject {{"actor", 7}, {"permission", QJsonArray {}}}) << ""
                                 << "";
    QTest::newRow("empty object unchanged") << QJsonValue(QJsonObject {}) << "alice"
                                            << "active";
    QTest::newRow("array unchanged") << QJsonValue(QJsonArray {"bob", "owner"}) << "alice"
                                     << "active";
    QTest::newRow("string unchanged") << QJsonValue("bob@owner") << "alice"
                                      << "active";
}

void TypesTest::permissionLevelFromJson()
{
    QFETCH(QJsonValue, json);
    QFETCH(QString, actor);
    QFETCH(QString, permission);
    // Starting from non-empty names lets the rows tell a level that was left alone from one that
    // was cleared.
    TypePermissionLevel level("alice", "active");
    level.fromJson(json);
    QCOMPARE(text(level.actor), actor);
    QCOMPARE(text(level.permission), permission);
}

void TypesTest::authority_data()
{
    QTest::addColumn<Serializable>("object");
    QTest::addColumn<QByteArray>("bytes");
    const TypeKeyPermissionWeight key(devKey, 1);
    // A key entry is a 00 byte, the 33 key bytes and a 16-bit weight, low byte first, so weight 1
    // reads 0100. That makes 36 bytes.
    const QByteArray keyEntry = "00" + devKeyBytes + "0100";

    QTest::newRow("key entry") << Serializable(new TypeKeyPermissionWeight(key)) << keyEntry;
    // The weight keeps only 16 bits, so -1 is written as ffff.
    QTest::newRow("key weight -1") << Serializable(new TypeKeyPermissionWeight(devKey, -1))
                                   << "00" + devKeyBytes + "ffff";
    // The checksum is not verified when the key is written.
    QTest::newRow("key with changed checksum")
        << Serializable(new TypeKeyPermissionWeight("EOS6MRyAjQq8ud7hVNYcfnVPJqcVpscN5So8BhtHuGYqET5GDW5CW", 1))
        << keyEntry;
    QTest::newRow("undecodable key has no key bytes")
        << Serializable(new TypeKeyPermissionWeight("EOS0OIl", 1)) << QByteArray("000100");
    // No permission is passed here, and the bytes show that the entry takes "active" by itself.
    QTest::newRow("account entry") << Serializable(new TypeAccountPermissionWeight("carol", 2))
                                   << carol + active + "0200";
    QTest::newRow("account weight -1") << Serializable(new TypeAccountPermissionWeight("carol", -1))
                                       << carol + active + "ffff";
    // The wait is 32 bits and the weight 16 bits, both low byte first: 3600 is 0x0e10, hence
    // 100e0000, followed by 0100.
    QTest::newRow("wait entry") << Serializable(new TypeWaitWeight(3600, 1)) << QByteArray("100e00000100");
    QTest::newRow("wait entry extremes") << Serializable(new TypeWaitWeight(0xFFFFFFFFu, 0xFFFF))
                                         << QByteArray("ffffffffffff");

    // An authority is a 32-bit threshold followed by three counted lists in fixed order: keys,
    // accounts, waits. Here that is 4 + 1 + 36 + 1 + 1 = 43 bytes, the last two being the counts
    // of the empty lists.
    QTest::newRow("single key, 43 bytes") << Serializable(new TypeAuthority(1, key))
                                          << "01000000"
                                             "01" +
            keyEntry +
            "00"
            "00";
    QTest::newRow("single account") << Serializable(new TypeAuthority(3, TypeAccountPermissionWeight("carol", 2)))
                                    << "03000000"
                                       "00"
                                       "01" +
            carol + active +
            "0200"
            "00";
    QTest::newRow("key and account") << Serializable(new TypeAuthority(1, key, TypeAccountPermissionWeight("carol", 1)))
                                     << "01000000"
                                        "01" +
            keyEntry + "01" + carol + active +
            "0100"
            "00";
    // Plain texts become entries of weight 1, so the bytes equal those of the row above.
    QTest::newRow("key and account texts") << Serializable(new TypeAuthority(1, devKey, std::string("carol")))
                                           << "01000000"
                                              "01" +
            keyEntry + "01" + carol + active +
            "0100"
            "00";
    // An empty key text gives an empty key list, not an entry with missing key bytes.
    QTest::newRow("account text only") << Serializable(new TypeAuthority(1, std::string(), std::string("carol")))
                                       << "01000000"
                                          "00"
                                          "01" +
            carol + active +
            "0100"
            "00";
    QTest::newRow("no texts") << Serializable(new TypeAuthority(5, std::string(), std::string()))
                              << QByteArray("05000000"
                                            "00"
                                            "00"
                                            "00");
    // In this form the caller passes no threshold. Without a delay it is 1, even when no key is
    // given.
    QTest::newRow("delay form, no key, no delay") << Serializable(new TypeAuthority(std::string(), 0u))
                                                  << QByteArray("01000000"
                                                                "00"
                                                                "00"
                                                                "00");
    QTest::newRow("delay form, key, no delay") << Serializable(new TypeAuthority(devKey, 0u))
                                               << "01000000"
                                                  "01" +
            keyEntry +
            "00"
            "00";
    // With a delay the threshold becomes 2, the sum of the key's weight 1 and the wait's weight 1,
    // so neither is enough alone.
    QTest::newRow("delay form, key, 3600 s") << Serializable(new TypeAuthority(devKey, 3600u))
                                             << "02000000"
                                                "01" +
            keyEntry +
            "00"
            "01"
            "100e00000100";
    // The threshold follows the delay alone: it is 2 here as well, although the key list is empty.
    QTest::newRow("delay form, no key, 3600 s") << Serializable(new TypeAuthority(std::string(), 3600u))
                                                << QByteArray("02000000"
                                                              "00"
                                                              "00"
                                                              "01"
                                                              "100e00000100");
    QTest::newRow("empty vectors") << Serializable(new TypeAuthority(7u, {}, {}, {}))
                                   << QByteArray("07000000"
                                                 "00"
                                                 "00"
                                                 "00");
    // Entries keep insertion order; nothing sorts them.
    QTest::newRow("vectors in given order")
        << Serializable(new TypeAuthority(2u, {TypeKeyPermissionWeight(devKey, 2), key},
               {TypeAccountPermissionWeight("carol", 1), TypeAccountPermissionWeight("bob", 1)},
               {TypeWaitWeight(60, 1), TypeWaitWeight(30, 1)}))
        << "02000000"
           "02"
           "00" +
            devKeyBytes + "0200" + keyEntry + "02" + carol + active + "0100" + bob + active +
            "0100"
            "02"
            "3c0000000100"
            "1e0000000100";
}

void TypesTest::authority()
{
    QFETCH(Serializable, object);
    QFETCH(QByteArray, bytes);
    QCOMPARE(serializedHex(*object), bytes);
    // There is no result to compare here: the row only requires that serializing to a null target
    // returns normally.
    object->serialize(nullptr);
}

void TypesTest::actionBytes_data()
{
    // An action is written as account, name, a counted list of levels, then the data with its byte
    // count in front.
    QTest::addColumn<Serializable>("object");
    QTest::addColumn<QByteArray>("bytes");
    const TypeName eosioName("eosio");
    QTest::newRow("no authorization, no data") << Serializable(new Action(eosioName, TypeName("newaccount")))
                                               << eosio +
            "00409e9a2264b89a"
            "00"
            "00";
    // The data is given as hex text, and the count is in bytes: four digits make 02, and the
    // upper-case digit comes back in lower case.
    QTest::newRow("mixed-case data") << Serializable(new Action(eosioName, TypeName("active"),
                                            TypePermissionLevel("alice", "active"), "0a1B"))
                                     << eosio + active + "01" + alice + active +
            "02"
            "0a1b";
    // Built through a plain pointer because the table's pointer is to const and could not be
    // changed later. Ownership passes to the shared pointer when the row is added.
    auto twoLevels = new Action(TypeName("bob"), TypeName("carol"));
    twoLevels->addAuthorization(TypePermissionLevel("alice", "active"));
    twoLevels->addAuthorization(TypePermissionLevel("bob", "active"));
    // 400 digits are 200 bytes, enough to need a two-byte count. The count holds seven bits a
    // byte, low bits first: 200 is 0x48 plus 1 times 128, and the continuation bit turns 48 into
    // c8, giving c801.
    twoLevels->setData(std::string(400, 'f'));
    QTest::newRow("two levels, 200 data bytes")
        << Serializable(twoLevels)
        << bob + carol + "02" + alice + active + bob + active + "c801" + QByteArray(400, 'f');
    auto replaced = new Action(TypeName("bob"), TypeName("carol"), TypePermissionLevel("carol", "active"), "00");
    // Passing levels replaces those already held, so carol@active must vanish. The overload that
    // takes texts appends instead.
    replaced->setAuthorization(std::vector<TypePermissionLevel> {TypePermissionLevel("alice", "active")});
    replaced->setAccount(eosioName);
    replaced->setAction(TypeName("bob"));
    QTest::newRow("levels replaced, names set") << Serializable(replaced)
                                                << eosio + bob + "01" + alice + active +
            "01"
            "00";
    // Three digits hold only one full byte, so the count is 01 and the c is lost.
    QTest::newRow("odd data drops last character")
        << Serializable(new Action(eosioName, eosioName, TypePermissionLevel("alice", "active"), "abc"))
        << eosio + eosio + "01" + alice + active +
            "01"
            "ab";
}

void TypesTest::actionBytes()
{
    QFETCH(Serializable, object);
    QFETCH(QByteArray, bytes);
    QCOMPARE(serializedHex(*object), bytes);
}

void TypesTest::actionAuthorizationTexts_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<Levels>("levels");
    QTest::newRow("actor@permission") << QStringList {"alice@active"} << Levels {{"alice", "active"}};
    QTest::newRow("leading separator") << QStringList {"@active"} << Levels {{"", "active"}};
    // Only the first two parts count; whatever follows a second separator is ignored.
    QTest::newRow("two separators") << QStringList {"a@b@c"} << Levels {{"a", "b"}};
    QTest::newRow("trailing separator") << QStringList {"alice@"} << Levels {{"alice", ""}};
    QTest::newRow("no separator") << QStringList {"alice"} << Levels {{"alice", ""}};
    // Even an empty text adds a level, made of two empty names. Only an empty list adds nothing.
    QTest::newRow("empty text") << QStringList {""} << Levels {{"", ""}};
    QTest::newRow("separators only") << QStringList {"@@"} << Levels {{"", ""}};
    QTest::newRow("several, in order") << QStringList {"bob@owner", "alice@active"}
                                       << Levels {{"bob", "owner"}, {"alice", "active"}};
    QTest::newRow("none") << QStringList {} << Levels {};
}

void TypesTest::actionAuthorizationTexts()
{
    QFETCH(QStringList, texts);
    QFETCH(Levels, levels);
    std::vector<std::string> raw;
    for (const QString& t : texts)
        raw.push_back(t.toStdString());
    Action action;
    action.setAuthorization(raw);
    QCOMPARE(levelsOf(action), levels);
}

void TypesTest::actionAuthorizationTextsAppend()
{
    Action action;
    action.addAuthorization(TypePermissionLevel("carol", "owner"));
    action.setAuthorization(std::vector<std::string> {"alice@active"});
    // The written-out vector type picks the text overload. Its second call must keep the results
    // of the first, as well as the level added before either.
    action.setAuthorization(std::vector<std::string> {"bob@active"});
    QCOMPARE(levelsOf(action), (Levels {{"carol", "owner"}, {"alice", "active"}, {"bob", "active"}}));
}

void TypesTest::actionJsonRoundTrip()
{
    Action action(TypeName("eosio.token"), TypeName("transfer"), TypePermissionLevel("alice", "active"), "0a1B");
    action.addAuthorization(TypePermissionLevel("bob", "owner"));
    const QJsonValue json = action.toJson();
    const QJsonObject expected {{"account", "eosio.token"}, {"name", "transfer"},
        {"authorization",
            QJsonArray {QJsonObject {{"actor", "alice"}, {"permission", "active"}},
                QJsonObject {{"actor", "bob"}, {"permission", "owner"}}}},
        {"data", "0a1b"}};
    // The data is kept as the bytes it stands for and written in lower case.
    QCOMPARE(json.toObject(), expected);

    // Reading into a fresh action must restore both forms, so the check covers the bytes and the
    // JSON.
    Action read;
    read.fromJson(json);
    QCOMPARE(serializedHex(read), serializedHex(action));
    QCOMPARE(read.toJson(), json);

    // Levels read are appended to those already held.
    read.fromJson(json);
    // The second read adds its two levels to the two from the first, while account, name and data
    // are overwritten.
    QCOMPARE(read.authorization.size(), size_t(4));
}

void TypesTest::actionFromJsonIgnoresEmpty_data()
{
    QTest::addColumn<QJsonValue>("json");
    QTest::addColumn<QByteArray>("bytes");
    // Spells out the action that the test body constructs before reading, so the two must be
    // changed together.
    const QByteArray unchanged = bob + carol + "01" + alice + active +
        "01"
        "ff";
    QTest::newRow("empty object") << QJsonValue(QJsonObject {}) << unchanged;
    QTest::newRow("array") << QJsonValue(QJsonArray {1, 2}) << unchanged;
    QTest::newRow("number") << QJsonValue(3) << unchanged;
    // Any member makes it a read: missing members give 0 and empty data,
    // a non-object level is appended as the empty level.
    QTest::newRow("unrelated member") << QJsonValue(QJsonObject {{"x", 1}})
                                      << QByteArray(32, '0') + "01" + alice + active + "00";
    // The zero digits in front are the two 8-byte names. The count is 02 because alice@active
    // stays and the number 7 adds a level of 16 zero bytes.
    QTest::newRow("wrong types") << QJsonValue(QJsonObject {
                                        {"account", 1}, {"name", true}, {"data", 5}, {"authorization", QJsonArray {7}}})
                                 << QByteArray(32, '0') + "02" + alice + active + QByteArray(32, '0') + "00";
}

void TypesTest::actionFromJsonIgnoresEmpty()
{
    QFETCH(QJsonValue, json);
    QFETCH(QByteArray, bytes);
    Action action(TypeName("bob"), TypeName("carol"), TypePermissionLevel("alice", "active"), "ff");
    action.fromJson(json);
    QCOMPARE(serializedHex(action), bytes);
}

void TypesTest::newAccount()
{
    // The two full keys become the owner and active authorities, each with threshold 1 and a
    // single key of weight 1.
    const EOSNewAccount account("eosio", "newuser11111", devKey, devKey, "EOS5");
    // Encoded by the Antelope library with the system contract's newaccount
    // fields (creator, name, owner, active).
    const QByteArray library =
        "0000000000ea3055104208e12aacb99a01000000010002c0ded2bc1f1305fb0faac5e6c03ee3a1924234985427b6167ca569d13d"
        "f435cf0100000001000000010002c0ded2bc1f1305fb0faac5e6c03ee3a1924234985427b6167ca569d13df435cf01000000";
    QCOMPARE(serializedHex(account), library);
    // Two names of 8 bytes and two single-key authorities of 43 bytes: 16 + 86 = 102.
    QCOMPARE(account.data().size(), size_t(102));
    // Unlike data(), this returns hex digits as characters, two for each byte, so its length is
    // 204.
    const std::vector<unsigned char> hex = account.dataAsHex();
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(hex.data()), int(hex.size())), library);
    QCOMPARE(QString::fromStdString(account.getCreatorName()), QString("eosio"));
    QCOMPARE(QString::fromStdString(account.getActionName()), QString("newaccount"));

    // The recovery authority is held but never written.
    const EOSNewAccount withAuthorities("eosio", "newuser11111", TypeAuthority(1, TypeKeyPermissionWeight(devKey, 1)),
        TypeAuthority(1, TypeKeyPermissionWeight(devKey, 1)), TypeAuthority(9, std::string(), std::string("carol")));
    QCOMPARE(serializedHex(withAuthorities), library);
    QCOMPARE(QString::fromStdString(EOSNewAccount().getActionName()), QString("newaccount"));
    // Two zero names take 32 digits. Each empty authority takes 14: a zero threshold of four bytes
    // and three zero counts.
    QCOMPARE(serializedHex(EOSNewAccount()),
        QByteArray(32, '0') +
            "00000000000000"
            "00000000000000");
}

// Starts the tests under a core application, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TypesTest)
#include "TypesTest.moc"
