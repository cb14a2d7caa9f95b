/*
 * Checks that values pack to expected bytes and unpack to expected JSON, and that bad values,
 * bytes and ABIs are refused with an exact reason. Most tests are table-driven: a slot ending in
 * _data fills columns and rows, and Qt Test runs the slot of the same name once for each row,
 * where QFETCH reads the columns by name. initTestCase runs first and loads the shared ABIs into a
 * hash that later slots look up by short name. Tests of special shapes build their own ABI from
 * JSON text or objects instead.
 */
#include "Chain/AbiSerializer.h"
#include "AbiFixtures.h"

#include <QtTest>

using namespace AbiFixtures;

// Needed by walksBoundedBySize, whose test table has a column of type Abi: addColumn and QFETCH go
// through Qt's metatype system.
Q_DECLARE_METATYPE(Abi)

class AbiSerializerTest : public QObject {
    Q_OBJECT

private:
    // Filled by initTestCase under "test", "token" and "eosio" for the JSON forms, and under
    // "test-binary" and "token-binary" for the same ABIs read from their binary forms.
    QHash<QString, Abi> abis;

    // The hash is not const here, so operator[] inserts a default Abi for an unknown name instead
    // of failing. A name used by a test must therefore be one that initTestCase has loaded.
    const Abi& abi(const QString& name) { return abis[name]; }

    // Drops the load's ok flag and error, so the text must be a well-formed ABI. A mistake in it
    // shows up later, as an odd failure in the test that uses it.
    static Abi load(const char* text) { return Abi::fromJson(QJsonDocument::fromJson(text).object()).abi; }

    // Structs that put "inner", whose field e is a binary extension (the $ suffix), in different
    // places: as a first field, a last field, an array item and a base. "opt" has an extension
    // that is also optional. The two pairs of extension tests share it, so a changed struct
    // changes the expected results of both.
    static Abi extensionFixture()
    {
        return load(R"({"version":"eosio::abi/1.1","structs":[
            {"name":"inner","base":"","fields":[{"name":"a","type":"uint8"},{"name":"e","type":"uint8$"}]},
            {"name":"outer","base":"","fields":[{"name":"x","type":"inner"},{"name":"y","type":"uint8"}]},
            {"name":"last","base":"","fields":[{"name":"y","type":"uint8"},{"name":"x","type":"inner"}]},
            {"name":"list","base":"","fields":[{"name":"items","type":"inner[]"}]},
            {"name":"derived","base":"inner","fields":[{"name":"b","type":"uint8$"}]},
            {"name":"opt","base":"","fields":[{"name":"a","type":"uint8"},{"name":"o","type":"uint8?$"}]}]})");
    }

private slots:
    // Qt Test calls this before the other slots, and a failure here skips them, so they can rely
    // on the ABIs being loaded.
    void initTestCase()
    {
        for (const QString& name : QStringList {"test", "token", "eosio"}) {
            const AbiLoad loaded = Abi::fromJson(QJsonDocument::fromJson(readFile(abiPath(name))).object());
            QVERIFY2(loaded.ok, qPrintable(name + ": " + loaded.error));
            abis.insert(name, loaded.abi);
        }
        // "eosio" is left out as it has no binary file. binaryAbi() reads the test ABI for names
        // other than "token", so adding a name here without extending that function would load the
        // wrong ABI under it.
        for (const QString& name : QStringList {"test", "token"}) {
            const AbiLoad loaded = Abi::fromBinary(binaryAbi(name));
            QVERIFY2(loaded.ok, qPrintable(name + " binary: " + loaded.error));
            abis.insert(name + "-binary", loaded.abi);
        }
        // readFile() gives no bytes for a file it cannot open, so a missing or malformed rows.json
        // becomes an empty array. This makes that a failure, where rows() would otherwise have no
        // cases to run.
        QVERIFY(caseRows().size() > 0);
    }

    // Every row packs to the library's bytes and unpacks to its JSON form,
    // by the JSON ABI and by the same ABI read from its binary form.
    void rows_data()
    {
        QTest::addColumn<QString>("abiName");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QJsonValue>("json");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QJsonValue>("canonical");
        // Numbers the tags, so two rows with the same type and the same first 50 characters of
        // JSON can still be told apart.
        int i = 0;
        for (const QJsonValue& row : caseRows()) {
            const QJsonObject r = row.toObject();
            // A row has "canonical" where the value reads back in another form than it was given
            // in; without it the input itself is expected back.
            const QJsonValue canonical = r.contains("canonical") ? r["canonical"] : r["json"];
            // The type and the JSON text go into one arg() call, which fills both places in a
            // single pass. In separate calls, a "%1" or "%2" inside the first text would be taken
            // for a placeholder.
            const QString tag = QString("%1 %2 %3").arg(i++).arg(r["type"].toString(), jsonText(r["json"]).left(50));
            QTest::newRow(qPrintable(tag)) << r["abi"].toString() << r["type"].toString() << r["json"]
                                           << QByteArray::fromHex(r["hex"].toString().toLatin1()) << canonical;
        }
    }

    void rows()
    {
        QFETCH(QString, abiName);
        QFETCH(QString, type);
        QFETCH(QJsonValue, json);
        QFETCH(QByteArray, bytes);
        QFETCH(QJsonValue, canonical);
        QStringList forms {abiName};
        // Keeps "eosio" rows to the JSON form, since no binary form of it is loaded.
        if (abis.contains(abiName + "-binary"))
            forms.append(abiName + "-binary");
        for (const QString& form : forms) {
            // No number texts are passed here, so numbers count as Qt has parsed them; badInput
            // and typedNumbers cover numbers as typed.
            const AbiPacked packed = abiPackType(abi(form), type, json);
            QVERIFY2(packed.ok, qPrintable(form + ": " + packed.error));
            // Hex on both sides makes a mismatch readable in the test's output.
            QCOMPARE(packed.bytes.toHex(), bytes.toHex());
            const AbiUnpacked unpacked = abiUnpackType(abi(form), type, bytes);
            QVERIFY2(unpacked.ok, qPrintable(form + ": " + unpacked.error));
            QCOMPARE(jsonText(unpacked.value), jsonText(canonical));
            // Packs what unpacking gave, to show that the canonical form is valid input too and
            // leads back to the same bytes, even where it differs from the row's own JSON.
            const AbiPacked again = abiPackType(abi(form), type, unpacked.value);
            QCOMPARE(again.bytes.toHex(), bytes.toHex());
        }
    }

    // Packing by action name must look up the action's type and then give the same bytes as
    // packing by that type. In the token ABI both are called "transfer".
    void actionByName()
    {
        const QJsonObject transfer {{"from", "alice"}, {"to", "bob"}, {"quantity", "1.0000 SYS"}, {"memo", ""}};
        const AbiPacked packed = abiPackAction(abi("token"), "transfer", transfer);
        QVERIFY2(packed.ok, qPrintable(packed.error));
        QCOMPARE(packed.bytes, abiPackType(abi("token"), "transfer", transfer).bytes);
        QCOMPARE(jsonText(abiUnpackAction(abi("token"), "transfer", packed.bytes).value), jsonText(transfer));
        // "transfers" is one letter off a real action: a near match is refused, and the message
        // quotes the name as given.
        QCOMPARE(abiPackAction(abi("token"), "transfers", transfer).error, QString("unknown action \"transfers\""));
        QCOMPARE(abiUnpackAction(abi("token"), "nope", packed.bytes).error, QString("unknown action \"nope\""));
    }

    // Each row's error begins with the place of the fault: the top type, then ".field" or
    // "[index]" for each step down, then a colon and the reason. A fault in the top value itself
    // has the type's name alone before the colon.
    void badInput_data()
    {
        QTest::addColumn<QString>("abiName");
        QTest::addColumn<QString>("type");
        // Kept as raw text and not as a QJsonValue, because the rows on fractions and exponents
        // depend on how a number was typed, which parsing loses.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("error");
        const auto row = [](const char* tag, const char* abiName, const char* type, const char* json,
                             const char* error) {
            QTest::newRow(tag) << abiName << type << QByteArray(json) << QString::fromUtf8(error);
        };
        row("asset without its symbol's space", "token", "transfer",
            R"({"from":"alice","to":"bob","quantity":"1.0000SYS","memo":""})",
            R"(transfer.quantity: expected an asset like "1.0000 SYS", got "1.0000SYS")");
        row("asset with a lower-case symbol", "token", "transfer",
            R"({"from":"alice","to":"bob","quantity":"1 sys","memo":""})",
            R"(transfer.quantity: expected an asset like "1.0000 SYS", got "1 sys")");
        row("asset with a dot and no decimals", "test", "asset", R"("1. SYS")",
            R"(asset: expected an asset like "1.0000 SYS", got "1. SYS")");
        row("asset precision above 18", "test", "asset", R"("1.0000000000000000000 SYS")",
            R"(asset: expected an asset like "1.0000 SYS", got "1.0000000000000000000 SYS")");
        // The amount is 2^63, one more than the largest int64.
        row("asset amount beyond int64", "test", "asset", R"("9223372036854775808 SYS")",
            R"(asset: expected an asset like "1.0000 SYS", got "9223372036854775808 SYS")");
        row("missing field", "token", "transfer", R"({"from":"alice","to":"bob","quantity":"1.0000 SYS"})",
            "transfer.memo: missing field (string)");
        // An extra key is an error and is not skipped, so a misspelt field name cannot pass
        // unnoticed.
        row("unknown field", "token", "transfer",
            R"({"from":"alice","to":"bob","quantity":"1.0000 SYS","memo":"","extra":1})",
            "transfer.extra: unknown field: transfer has no such field");
        row("not an object", "token", "transfer", R"(["alice"])",
            "transfer: expected an object (transfer), got an array");
        row("upper-case name", "token", "transfer", R"({"from":"Alice","to":"bob","quantity":"1.0000 SYS","memo":""})",
            R"(transfer.from: expected a name (up to 12 of a-z, 1-5 and '.', a 13th of a-j, 1-5 or '.', no '.' at the end), got "Alice")");
        row("name with a 6", "test", "name", R"("abc6")",
            R"(name: expected a name (up to 12 of a-z, 1-5 and '.', a 13th of a-j, 1-5 or '.', no '.' at the end), got "abc6")");
        // A name is 64 bits: twelve characters of 5 bits leave 4 for the 13th. That gives 16
        // values, '.', 1-5 and a-j, so z does not fit there, though it is valid in the first
        // twelve places.
        row("13th name character beyond j", "test", "name", R"("zzzzzzzzzzzzz")",
            R"(name: expected a name (up to 12 of a-z, 1-5 and '.', a 13th of a-j, 1-5 or '.', no '.' at the end), got "zzzzzzzzzzzzz")");
        row("14 name characters", "test", "name", R"("aaaaaaaaaaaaaa")",
            R"(name: expected a name (up to 12 of a-z, 1-5 and '.', a 13th of a-j, 1-5 or '.', no '.' at the end), got "aaaaaaaaaaaaaa")");
        // A dot has the value 0, the same as an unused place, so "abc." would pack to the bytes of
        // "abc" and lose its dot on the way back.
        row("name ending in a dot", "test", "name", R"("abc.")",
            R"(name: expected a name (up to 12 of a-z, 1-5 and '.', a 13th of a-j, 1-5 or '.', no '.' at the end), got "abc.")");
        row("uint8 above range", "test", "uint8", "256", "uint8: 256 is out of range for uint8 (0 to 255)");
        // Text with a minus sign is read as an integer and then found out of range; "+5" further
        // down is not accepted as integer text at all, hence the different message.
        row("negative uint64", "test", "uint64", R"("-1")",
            R"(uint64: "-1" is out of range for uint64 (0 to 18446744073709551615))");
        row("int64 beyond range as text", "test", "int64", R"("9223372036854775808")",
            R"(int64: "9223372036854775808" is out of range for int64 (-9223372036854775808 to 9223372036854775807))");
        // This is 2^128, one above the maximum.
        row("uint128 beyond range", "test", "uint128", R"("340282366920938463463374607431768211456")",
            R"(uint128: "340282366920938463463374607431768211456" is out of range for uint128 (0 to 340282366920938463463374607431768211455))");
        row("fraction for an integer", "test", "int32", "1.5",
            "int32: expected an integer int32 (-2147483648 to 2147483647), got 1.5, which has a fraction or an "
            "exponent");
        // The value is 2^64 - 1 and fits uint64, but the nearest double is 2^64. The message
        // therefore asks for a string and does not call it out of range.
        row("inexact JSON number", "test", "uint64", "18446744073709551615",
            "uint64: 18446744073709551615 is too large to be exact as a JSON number: write it as a string");
        // 2^53 + 1 lies halfway between two doubles and is parsed as 9007199254740992. Without the
        // typed text it would pack as that other number with no error.
        row("integer a double cannot hold", "test", "uint64", "9007199254740993",
            "uint64: 9007199254740993 is too large to be exact as a JSON number: write it as a string");
        row("whole number written with a fraction", "test", "uint64", "9007199254740993.0",
            "uint64: expected an integer uint64 (0 to 18446744073709551615), got 9007199254740993.0, which has a "
            "fraction or an exponent");
        // Parsed as a double this is exactly 5, so the fraction can be seen in the typed text
        // alone. The next row does the same with 1.
        row("fraction a double rounds to a whole", "test", "uint64", "4.9999999999999999",
            "uint64: expected an integer uint64 (0 to 18446744073709551615), got 4.9999999999999999, which has a "
            "fraction or an exponent");
        row("fraction a double rounds to one", "test", "int32", "0.99999999999999999",
            "int32: expected an integer int32 (-2147483648 to 2147483647), got 0.99999999999999999, which has a "
            "fraction or an exponent");
        // Equal to 5 in value, but integers are judged by their spelling: an exponent is refused
        // even where the result is whole.
        row("exponent", "test", "uint8", "5e0",
            "uint8: expected an integer uint8 (0 to 255), got 5e0, which has a fraction or an exponent");
        // The typed text has to be found by its place inside the object; 1.0 and 1 are the same
        // once parsed. The row after it does this for the second item of a variant's pair.
        row("typed number in a nested field", "test", "derived",
            R"({"owner":"bob","id":1.0,"tags":[],"choice":["uint16",1],"funds":[]})",
            "derived.id: expected an integer uint64 (0 to 18446744073709551615), got 1.0, which has a fraction or an "
            "exponent");
        row("typed number in a variant", "test", "number_or_text", R"(["uint16",2.0])",
            "number_or_text: expected an integer uint16 (0 to 65535), got 2.0, which has a fraction or an exponent");
        row("integer text with a sign", "test", "uint32", R"("+5")",
            R"(uint32: expected an integer uint32 (0 to 4294967295), got "+5")");
        row("varint32 beyond range", "test", "varint32", "2147483648",
            "varint32: 2147483648 is out of range for varint32 (-2147483648 to 2147483647)");
        // The largest float32 is about 3.4e38. An exponent is allowed for floating-point types,
        // and the message prints the parsed number, 1e+39, not the text as typed.
        row("float32 beyond range", "test", "float32", "1e39", "float32: 1e+39 is out of range for float32");
        row("bool as a number", "test", "bool", "1", "bool: expected true or false, got 1");
        // Three digits leave half a byte over.
        row("odd hex", "test", "bytes", R"("abc")", R"(bytes: expected hex bytes (pairs of 0-9, a-f), got "abc")");
        row("short checksum", "test", "checksum256", R"("abcd")", R"(checksum256: expected 64 hex digits, got "abcd")");
        // A zone is refused and not converted, since times are taken as UTC.
        row("time with a zone", "test", "time_point", R"("2024-01-31T12:00:00+01:00")",
            R"(time_point: expected a UTC time like "2024-01-31T12:00:00.000", got "2024-01-31T12:00:00+01:00")");
        // 2024 is a leap year, so February 29th would pass and the 30th is the first day that must
        // not roll over into March.
        row("February 30th", "test", "time_point_sec", R"("2024-02-30T00:00:00")",
            R"(time_point_sec: expected a UTC time like "2024-01-31T12:00:00" (whole seconds from 1970 to 2106), got "2024-02-30T00:00:00")");
        row("time before 1970 in seconds", "test", "time_point_sec", R"("1969-12-31T23:59:59")",
            R"(time_point_sec: expected a UTC time like "2024-01-31T12:00:00" (whole seconds from 1970 to 2106), got "1969-12-31T23:59:59")");
        // A block timestamp counts half seconds, so .250 falls between two slots; it is refused
        // and not rounded to .000 or .500.
        row("block time off the half second", "test", "block_timestamp_type", R"("2020-01-01T00:00:00.250")",
            R"(block_timestamp_type: expected a UTC time like "2024-01-31T12:00:00.500" (half seconds from 2000 to 2068), got "2020-01-01T00:00:00.250")");
        // The quoted value is cut to its first 40 characters followed by "...", so a long input
        // cannot swell the message. The checksum row below is cut the same way.
        row("R1 key", "test", "public_key", R"("PUB_R1_6FPFZqw5ahYrR9jD96yDbbDNTdKtNqRbze6oTDLntrsANgQKZu")",
            R"(public_key: expected a public key (EOS... or PUB_K1_...), got "PUB_R1_6FPFZqw5ahYrR9jD96yDbbDNTdKtNqRbz...", which is not a K1 key: only K1 keys are supported)");
        row("key with a wrong checksum", "test", "public_key",
            R"("EOS6MRyAjQq8ud7hVNYcfnVPJqcVpscN5So8BhtHuGYqET5GDW5CW")",
            R"(public_key: expected a public key (EOS... or PUB_K1_...), got "EOS6MRyAjQq8ud7hVNYcfnVPJqcVpscN5So8BhtH...", which has a wrong checksum)");
        row("WA signature", "test", "signature", R"("SIG_WA_abc")",
            R"(signature: expected a signature (SIG_K1_...), got "SIG_WA_abc", which is not a K1 signature: only K1 signatures are supported)");
        // Eight letters, one over the limit: a symbol packs into 8 bytes, of which one holds the
        // precision and seven are left for the code.
        row("symbol code too long", "test", "symbol_code", R"("ABCDEFGH")",
            R"(symbol_code: expected a symbol code of up to 7 letters A-Z like "SYS", got "ABCDEFGH")");
        row("symbol precision 19", "test", "symbol", R"("19,SYS")",
            R"(symbol: expected a symbol like "4,SYS" (precision 0 to 18), got "19,SYS")");
        row("extended asset's contract", "test", "extended_asset", R"({"quantity":"1.0000 SYS","contract":"A"})",
            R"(extended_asset.contract: expected a name (up to 12 of a-z, 1-5 and '.', a 13th of a-j, 1-5 or '.', no '.' at the end), got "A")");
        row("array item path", "test", "amounts", R"(["1.0000 SYS","2"])",
            R"(amounts[1]: expected an asset like "1.0000 SYS", got "2")");
        row("nested path", "test", "derived",
            R"({"owner":"bob","id":1,"tags":["a",5],"choice":["uint16",1],"funds":[]})",
            "derived.tags[1]: expected a string, got 5");
        // A variant is given as a pair of type name and value. int64 is a valid type but not one
        // of this variant's four, which the message lists in order.
        row("unknown variant type", "test", "number_or_text", R"(["int64",1])",
            R"(number_or_text: expected a variant ["type", value] of number_or_text (uint16, string, account_name, derived_choice), got "int64")");
        row("variant as a bare value", "test", "number_or_text", "7",
            R"(number_or_text: expected a variant ["type", value] of number_or_text (uint16, string, account_name, derived_choice), got 7)");
        // An absent extension leaves no mark in the bytes. If "latest" were packed after one left
        // out, a reader would take its bytes for the earlier field.
        row("extension after an absent one", "test", "derived",
            R"({"owner":"bob","id":1,"tags":[],"choice":["uint16",1],"funds":[],"latest":"x"})",
            "derived.latest: binary extension field given after one left out");
        // These last two rows fail on the requested type itself, before a value is looked at, so
        // the message has no path.
        row("unknown type", "test", "strin", R"("x")", R"(unknown type "strin")");
        row("extension as a top type", "test", "uint32$", "1",
            R"(binary extension "uint32$" may only be the type of a struct field)");
    }

    void badInput()
    {
        QFETCH(QString, abiName);
        QFETCH(QString, type);
        QFETCH(QByteArray, json);
        QFETCH(QString, error);
        // The text is wrapped in an array because a JSON document in Qt has traditionally to be an
        // array or object at the top, while many rows are a bare number or string.
        const QJsonValue value = QJsonDocument::fromJson("[" + json + "]").array().at(0);
        // Number texts are read from the unwrapped text, so that their places match those inside
        // the value, without an extra array level.
        const AbiPacked packed = abiPackType(abi(abiName), type, value, JsonNumberTexts::read(json));
        QVERIFY(!packed.ok);
        QCOMPARE(packed.error, error);
        // A failure part-way must not hand back the bytes packed so far.
        QVERIFY(packed.bytes.isEmpty());
    }

    // Numbers read from JSON text pack as typed, where Qt's reading has
    // already made them another number or lost the sign of zero.
    void typedNumbers_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QByteArray>("hex");
        // The largest number here that still has whole-number neighbours below it in a double; one
        // more, 2^53 + 1, is refused in badInput. Bytes are little-endian: 0x0020000000000000 is
        // written with its 20 second to last.
        QTest::newRow("2^53") << "uint64" << QByteArray("9007199254740992") << QByteArray("0000000000002000");
        // Beyond 2^53, yet accepted: what counts is that the double holds exactly the number
        // typed, not its size.
        QTest::newRow("2^54, exact in a double")
            << "uint64" << QByteArray("18014398509481984") << QByteArray("0000000000004000");
        // An integer has no negative zero, so the sign is dropped; for the floats below it must
        // survive as the top bit, the 80 in the last byte.
        QTest::newRow("negative zero integer") << "int64" << QByteArray("-0") << QByteArray("0000000000000000");
        QTest::newRow("float64 -0.0") << "float64" << QByteArray("-0.0") << QByteArray("0000000000000080");
        QTest::newRow("float32 -0") << "float32" << QByteArray("-0") << QByteArray("00000080");
        // 02 is the item count, then 1.0 as 000000000000f03f, then -0.0. The sign has to be found
        // for the item at index 1.
        QTest::newRow("float64 in an array")
            << "float64[]" << QByteArray("[1, -0.0]") << QByteArray("02000000000000f03f0000000000000080");
        // A fraction is fine for a float, so the text that badInput refuses for uint64 packs here
        // as the nearest double, 5.0 (0x4014000000000000).
        QTest::newRow("float64 rounds as typed")
            << "float64" << QByteArray("4.9999999999999999") << QByteArray("0000000000001440");
        QTest::newRow("escaped key") << "base_part" << QByteArray(R"({"\u006fwner": "bob"})")
                                     << QByteArray("0000000000000e3d");
    }

    void typedNumbers()
    {
        QFETCH(QString, type);
        QFETCH(QByteArray, json);
        QFETCH(QByteArray, hex);
        const QJsonValue value = QJsonDocument::fromJson("[" + json + "]").array().at(0);
        const AbiPacked packed = abiPackType(abi("test"), type, value, JsonNumberTexts::read(json));
        QVERIFY2(packed.ok, qPrintable(packed.error));
        QCOMPARE(packed.bytes.toHex(), hex);
    }

    // Arguments given as an array of the fields in order keep their texts.
    void typedNumbersOfFieldArray()
    {
        // itemsAsMembers gives the texts of items 0 and 1 the places of the members "owner" and
        // "id". The value below holds a plain 1, so the expected error, which quotes 1.0, can come
        // only from the carried-over text.
        const JsonNumberTexts numbers = JsonNumberTexts::read(R"(["bob", 1.0])").itemsAsMembers({"owner", "id"});
        const QJsonObject value {{"owner", "bob"}, {"id", 1}};
        QCOMPARE(abiPackType(abi("test"), "middle_part", value, numbers).error,
            QString("middle_part.id: expected an integer uint64 (0 to 18446744073709551615), got 1.0, which has a "
                    "fraction or an exponent"));
    }

    // Where the node lets binary extensions be left out: only along the last
    // own fields from the top; an optional extension given as null is there.
    void extensionsLeftOut_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("json");
        // Holds the packed bytes in hex for a row that succeeds and the error text for one that
        // fails; extensionsLeftOut compares whichever it gets.
        QTest::addColumn<QString>("result");
        QTest::newRow("at the top") << "inner" << QByteArray(R"({"a":1})") << "01";
        // For an extension that is not optional, null means the same as leaving it out. The rows
        // with "opt" below differ: there null is a value, written as the flag 00.
        QTest::newRow("null at the top") << "inner" << QByteArray(R"({"a":1,"e":null})") << "01";
        QTest::newRow("given") << "inner" << QByteArray(R"({"a":1,"e":2})") << "0102";
        QTest::newRow("in the last field") << "last" << QByteArray(R"({"y":3,"x":{"a":1}})") << "0301";
        // Left out here, the bytes would be 01 03, and a reader would take 03 for x.e and find
        // nothing for y. The extension is thus required wherever more can follow it.
        QTest::newRow("in a field not last")
            << "outer" << QByteArray(R"({"x":{"a":1},"y":3})") << "outer.x.e: missing field (uint8$)";
        // Array items are refused even for the last item of the last field.
        QTest::newRow("in an array item")
            << "list" << QByteArray(R"({"items":[{"a":1}]})") << "list.items[0].e: missing field (uint8$)";
        // A base's fields come before the struct's own, so e is not at the end and must be given.
        // Once it is, the struct's own extension b may be left out, as the next row shows.
        QTest::newRow("in a base") << "derived" << QByteArray(R"({"a":1})") << "derived.e: missing field (uint8$)";
        QTest::newRow("own field after a base") << "derived" << QByteArray(R"({"a":1,"e":2})") << "0102";
        QTest::newRow("optional left out") << "opt" << QByteArray(R"({"a":1})") << "01";
        QTest::newRow("optional null is present") << "opt" << QByteArray(R"({"a":1,"o":null})") << "0100";
        QTest::newRow("optional given") << "opt" << QByteArray(R"({"a":1,"o":7})") << "010107";
    }

    void extensionsLeftOut()
    {
        QFETCH(QString, type);
        QFETCH(QByteArray, json);
        QFETCH(QString, result);
        const AbiPacked packed = abiPackType(extensionFixture(), type, QJsonDocument::fromJson(json).object());
        QCOMPARE(packed.ok ? QString(packed.bytes.toHex()) : packed.error, result);
    }

    void extensionsAbsentOnTheWayBack_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("hex");
        // As in extensionsLeftOut_data, either the expected value, here as JSON text, or the
        // expected error.
        QTest::addColumn<QString>("result");
        // An extension whose bytes are missing reads back as null, not as a missing key, and packs
        // to the same bytes again.
        QTest::newRow("at the top") << "inner" << QByteArray("01") << R"({"a":1,"e":null})";
        // Qt keeps the keys of an object sorted, so x is printed before y although the struct
        // declares y first.
        QTest::newRow("in the last field") << "last" << QByteArray("0301") << R"({"x":{"a":1,"e":null},"y":3})";
        // 01 is the item count and the second 01 is a; e would start at offset 2, where the input
        // ends. Inside an array the end of input is an error, not an absent extension.
        QTest::newRow("in an array item")
            << "list" << QByteArray("0101") << "list.items[0].e: short input: 1 bytes needed at offset 2, 0 left";
        QTest::newRow("in a base") << "derived" << QByteArray("01")
                                   << "derived.e: short input: 1 bytes needed at offset 1, 0 left";
    }

    void extensionsAbsentOnTheWayBack()
    {
        QFETCH(QString, type);
        QFETCH(QByteArray, hex);
        QFETCH(QString, result);
        const AbiUnpacked unpacked = abiUnpackType(extensionFixture(), type, QByteArray::fromHex(hex));
        QCOMPARE(unpacked.ok ? QString(jsonText(unpacked.value)) : unpacked.error, result);
    }

    void badBytes_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("hex");
        // Offsets in these messages count bytes from the start of the whole input, also for a
        // fault inside a field.
        QTest::addColumn<QString>("error");
        // The value itself is fine, but uint16 takes two of the three bytes: leftovers count as an
        // error.
        QTest::newRow("extra bytes") << "uint16" << QByteArray("010203")
                                     << "uint16: 1 extra bytes left after unpack at offset 2";
        QTest::newRow("short input") << "uint64" << QByteArray("0102")
                                     << "uint64: short input: 8 bytes needed at offset 0, 2 left";
        QTest::newRow("short in a field")
            << "base_part" << QByteArray("0000") << "base_part.owner: short input: 8 bytes needed at offset 0, 2 left";
        QTest::newRow("string longer than the input")
            << "string" << QByteArray("0561") << "string: short input: 5 bytes needed at offset 1, 1 left";
        // ffffffff0f is the varuint32 4294967295, with one byte after it. The count is held
        // against the bytes left, so a few bytes cannot announce billions of items.
        QTest::newRow("array count beyond the input")
            << "int8[]" << QByteArray("ffffffff0f00")
            << "int8[]: short input: 4294967295 items of int8 announced, 1 bytes left";
        // The fifth byte, ff, still has its top bit set, which says that another byte follows; a
        // varuint32 has at most five.
        QTest::newRow("varuint32 too long")
            << "varuint32" << QByteArray("ffffffffff01") << "varuint32: varuint32 at offset 0 is longer than 5 bytes";
        QTest::newRow("bool of 2") << "bool" << QByteArray("02") << "bool: bool at offset 0 is 2, not 0 or 1";
        QTest::newRow("optional flag of 2")
            << "uint8?" << QByteArray("0205") << "uint8?: optional flag at offset 0 is 2, not 0 or 1";
        // Indexes of the four types run from 0 to 3.
        QTest::newRow("variant index beyond")
            << "number_or_text" << QByteArray("0400")
            << "number_or_text: variant index 4 at offset 0 is not one of the 4 types of number_or_text";
        // Length 2, then c3, which opens a two-byte character, and 28, which cannot continue one.
        QTest::newRow("invalid UTF-8") << "string" << QByteArray("02c328")
                                       << "string: string at offset 0 is not valid UTF-8";
        // A key is a type byte followed by 33 bytes of data, here 66 hex zeros. The data has the
        // right length, so the type byte 01 alone causes the refusal.
        QTest::newRow("R1 key bytes")
            << "public_key" << QByteArray("01" + QByteArray(66, '0'))
            << "public_key: key type 1 at offset 0 is not K1: only K1 keys and signatures are "
               "supported";
        // 04 is the precision and 73 79 73 are the letters "sys"; packing refuses lower case too.
        QTest::newRow("lower-case symbol")
            << "symbol" << QByteArray("0473797300000000")
            << "symbol: symbol at offset 0 has no valid symbol (letters A-Z, precision 0 to 18)";
    }

    void badBytes()
    {
        QFETCH(QString, type);
        QFETCH(QByteArray, hex);
        QFETCH(QString, error);
        const AbiUnpacked unpacked = abiUnpackType(abi("test"), type, QByteArray::fromHex(hex));
        QVERIFY(!unpacked.ok);
        QCOMPARE(unpacked.error, error);
    }

    // The whole range of time_point reads, however far from any real date.
    void extremeTimes_data()
    {
        QTest::addColumn<QByteArray>("hex");
        // Compares the time of day alone, so the test does not fix how a year far outside four
        // digits is written.
        QTest::addColumn<QString>("ending");
        // The smallest int64, in microseconds from 1970. It ends in .775808 before the epoch, so
        // counting up from the whole second below gives .224192; rounding toward zero would get
        // this wrong.
        QTest::newRow("earliest") << QByteArray("0000000000000080") << "T19:59:05.224192";
        QTest::newRow("latest") << QByteArray("ffffffffffffff7f") << "T04:00:54.775807";
    }

    void extremeTimes()
    {
        QFETCH(QByteArray, hex);
        QFETCH(QString, ending);
        const AbiUnpacked unpacked = abiUnpackType(abi("test"), "time_point", QByteArray::fromHex(hex));
        QVERIFY2(unpacked.ok, qPrintable(unpacked.error));
        QVERIFY2(unpacked.value.toString().endsWith(ending), qPrintable(unpacked.value.toString()));
    }

    // ABIs that are not well-formed, hostile ones included: each is refused
    // with its reason, at once.
    void badAbi_data()
    {
        QTest::addColumn<QByteArray>("abi");
        QTest::addColumn<QString>("error");
        // Puts the body after a valid version, so a row gives only the part that is wrong. An
        // empty error means that some reason must be given, whatever its wording.
        const auto row = [](const char* tag, const QByteArray& body, const char* error) {
            QTest::newRow(tag) << QByteArray(R"({"version":"eosio::abi/1.1",)" + body + "}") << QString(error);
        };
        row("unknown field type", R"("structs":[{"name":"s","base":"","fields":[{"name":"f","type":"strin"}]}])",
            R"(struct "s", field "f": unknown type "strin")");
        row("alias cycle", R"("types":[{"new_type_name":"a","type":"b"},{"new_type_name":"b","type":"a"}])",
            R"(type "a" is an alias of itself)");
        // An array does not break a cycle of aliases, as the name still never resolves to a real
        // type. For structs it does: one may hold an array of itself, as an empty array ends the
        // nesting.
        row("alias cycle through an array", R"("types":[{"new_type_name":"a","type":"a[]"}])",
            R"(type "a" is an alias of itself)");
        row("own base", R"("structs":[{"name":"s","base":"s","fields":[]}])", R"(struct "s" is its own base)");
        row("base cycle", R"("structs":[{"name":"s","base":"t","fields":[]},{"name":"t","base":"s","fields":[]}])",
            R"(struct "s" is its own base)");
        row("base not a struct", R"("structs":[{"name":"s","base":"uint8","fields":[]}])",
            R"(struct "s": base "uint8" is not a struct)");
        // s holds a t and t holds an s, so a value would have no end.
        row("struct holding itself",
            R"("structs":[{"name":"s","base":"","fields":[{"name":"f","type":"t"}]},{"name":"t","base":"","fields":[{"name":"g","type":"s"}]}])",
            R"(struct "s" contains itself without an array or optional in between)");
        // The check has to follow variants as well: s reaches itself through v, whose sole choice
        // is s.
        row("variant of only itself",
            R"("structs":[{"name":"s","base":"","fields":[{"name":"f","type":"v"}]}],"variants":[{"name":"v","types":["s"]}])",
            R"(struct "s" contains itself without an array or optional in between)");
        row("redefined built-in", R"("types":[{"new_type_name":"name","type":"string"}])",
            R"(type "name" redefines a built-in type)");
        // Structs and variants share one set of type names, so the same name in two different
        // lists still clashes.
        row("defined twice",
            R"("structs":[{"name":"s","base":"","fields":[]}],"variants":[{"name":"s","types":["int8"]}])",
            R"(type "s" is defined twice)");
        // With a left out, b's byte would be read as a. Extensions must therefore come last in a
        // struct.
        row("field after an extension",
            R"("structs":[{"name":"s","base":"","fields":[{"name":"a","type":"int8$"},{"name":"b","type":"int8"}]}])",
            R"(struct "s": field "b" follows a binary extension)");
        row("array of extensions", R"("structs":[{"name":"s","base":"","fields":[{"name":"a","type":"int8$[]"}]}])",
            R"(struct "s", field "a": binary extension "int8$" may only be the type of a struct field)");
        row("bad action name", R"("structs":[{"name":"s","base":"","fields":[]}],"actions":[{"name":"Do","type":"s"}])",
            R"(action "Do" is not a valid name)");
        row("action of unknown type", R"("actions":[{"name":"go","type":"missing"}])",
            R"(action "go": unknown type "missing")");
        row("structs not a list", R"("structs":{})", "ABI structs: expected an array");
        row("field type not a string", R"("structs":[{"name":"s","base":"","fields":[{"name":"a","type":5}]}])",
            "ABI structs[0].type: expected a string");
        // Added without the helper, which already writes a version of its own.
        QTest::newRow("version") << QByteArray(R"({"version":"eosio::abi/2.0"})")
                                 << QString("ABI version \"eosio::abi/2.0\" is not eosio::abi/1.x");

        QByteArray deepSuffixes = "int8";
        for (int i = 0; i < 1000; ++i)
            deepSuffixes += "[]";
        // Expects no fixed wording; badAbi still requires a refusal with a reason.
        row("a thousand array suffixes",
            R"("structs":[{"name":"s","base":"","fields":[{"name":"a","type":")" + deepSuffixes + R"("}]}])", "");
        // s0 holds s1, s1 holds s2 and so on down to s10000. A check that recursed without a limit
        // would go 10,000 calls deep, so loading has to stop at its own limit of 32 first. The
        // base and alias chains below do the same along their own kinds of link.
        QByteArray chain;
        for (int i = 0; i < 10000; ++i)
            chain += QString(R"({"name":"s%1","base":"","fields":[{"name":"f","type":"s%2"}]},)")
                         .arg(i)
                         .arg(i + 1)
                         .toLatin1();
        row("10,000-deep struct chain", R"("structs":[)" + chain + R"({"name":"s10000","base":"","fields":[]}])",
            R"(type "s0" nests deeper than 32 levels)");
        QByteArray bases;
        for (int i = 0; i < 10000; ++i)
            bases += QString(R"({"name":"s%1","base":"s%2","fields":[]},)").arg(i).arg(i + 1).toLatin1();
        row("10,000-deep base chain", R"("structs":[)" + bases + R"({"name":"s10000","base":"","fields":[]}])",
            R"(struct "s0" has more than 32 bases)");
        QByteArray aliases;
        for (int i = 0; i < 10000; ++i)
            aliases += QString(R"({"new_type_name":"a%1","type":"a%2"},)").arg(i).arg(i + 1).toLatin1();
        // Names a32, the alias 32 steps along from a0, where the struct and base chains name their
        // first link.
        row("10,000-deep alias chain", R"("types":[)" + aliases + R"({"new_type_name":"a10000","type":"int8"}])",
            R"(type "a32" nests deeper than 32 levels)");
    }

    void badAbi()
    {
        QFETCH(QByteArray, abi);
        QFETCH(QString, error);
        const AbiLoad loaded = Abi::fromJson(QJsonDocument::fromJson(abi).object());
        QVERIFY(!loaded.ok);
        if (!error.isEmpty())
            QCOMPARE(loaded.error, error);
        QVERIFY2(!loaded.error.isEmpty(), "an error without a reason");
    }

    void binaryAbiErrors_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        const QByteArray whole = binaryAbi("token");
        QTest::newRow("empty") << QByteArray() << "binary ABI: short input: 1 bytes needed at offset 0, 0 left";
        // Where 40 bytes happen to end depends on the ABI file, so the reason is left open; the
        // test still asks for the "binary ABI: " prefix.
        QTest::newRow("cut short") << whole.left(40) << "";
        // 0e is the length 14 of "eosio::abi/1.1", and ffffffff0f is a list count of 4294967295.
        // The offset named is the one after the count: 1 + 14 + 5 = 20.
        QTest::newRow("forged count") << QByteArray::fromHex("0e656f73696f3a3a6162692f312e31ffffffff0f")
                                      << "binary ABI: a list of 4294967295 entries at offset 20 is longer than the "
                                         "bytes left";
    }

    void binaryAbiErrors()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        const AbiLoad loaded = Abi::fromBinary(bytes);
        QVERIFY(!loaded.ok);
        QVERIFY(loaded.error.startsWith("binary ABI: "));
        if (!error.isEmpty())
            QCOMPARE(loaded.error, error);
    }

    // Compares parts of the two models directly. rows() could miss a difference in tables or
    // action results, since these play no part in packing a value by its type.
    void binaryAbiModel()
    {
        const AbiModel& json = abi("test").model();
        const AbiModel& binary = abi("test-binary").model();
        QCOMPARE(binary.version, json.version);
        QCOMPARE(binary.structs.size(), json.structs.size());
        QCOMPARE(abi("test-binary").actionNames(), abi("test").actionNames());
        QCOMPARE(binary.variants.size(), 2);
        QCOMPARE(binary.variants[0].types, json.variants[0].types);
        QCOMPARE(binary.tables.size(), 1);
        QCOMPARE(binary.tables[0].keyNames, QStringList {"label"});
        QCOMPARE(binary.actionResults.size(), 1);
        QCOMPARE(binary.actionResults[0].resultType, QString("uint64"));
    }

    // Values far larger than their bytes or their JSON stop at the limit,
    // named with the type they were asked for.
    void walksBoundedBySize_data()
    {
        QTest::addColumn<Abi>("fixture");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        // s0 to s29 double the count at each level and the leaves are empty structs, so no bytes
        // are needed and a check for short input never stops the walk. The count of values does,
        // at 2^20.
        QTest::newRow("2^30 empty structs from no bytes")
            << explodingAbi(30, "empty") << "s0" << QByteArray() << "s0: unpacking makes more than 1048576 values";
        // d00f is the varuint32 2000 (0x50 + 15 * 128). One outer count and 2000 inner ones make
        // 4,002 bytes that stand for 4,000,000 empty structs. Those take no bytes, so the check of
        // a count against the bytes left is of no help.
        QByteArray arrays = QByteArray::fromHex("d00f");
        for (int i = 0; i < 2000; ++i)
            arrays += QByteArray::fromHex("d00f");
        QTest::newRow("arrays of arrays of an empty struct") << explodingAbi(1, "empty") << "empty[][]" << arrays
                                                             << "empty[][]: unpacking makes more than 1048576 values";
    }

    void walksBoundedBySize()
    {
        QFETCH(Abi, fixture);
        QFETCH(QString, type);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        QCOMPARE(abiUnpackType(fixture, type, bytes).error, error);
    }

    // Every optional field of every item is packed, though none is given.
    void packingBoundedBySize()
    {
        QJsonArray fields;
        for (int i = 0; i < 1000; ++i)
            fields.append(QJsonObject {{"name", QString("f%1").arg(i)}, {"type", "uint8?"}});
        const QJsonObject json {{"version", "eosio::abi/1.1"},
            {"structs", QJsonArray {QJsonObject {{"name", "wide"}, {"base", ""}, {"fields", fields}}}}};
        const Abi wide = Abi::fromJson(json).abi;
        QJsonArray items;
        for (int i = 0; i < 2000; ++i)
            items.append(QJsonObject());
        // 2000 items of 1000 fields come to 2,000,000 values, from JSON that is little more than
        // 2000 pairs of braces. The single item below stays far under the limit and packs, which
        // shows that the wide struct itself is valid.
        QCOMPARE(abiPackType(wide, "wide[]", items).error, QString("wide[]: packing takes more than 1048576 values"));
        QVERIFY(abiPackType(wide, "wide[]", QJsonArray {QJsonObject()}).ok);
    }

    // 64k structs each with a base of its own (its time against Qt's parse
    // is measured in bench/).
    void manyBasesLoad()
    {
        QJsonArray structs;
        // Makes 131,072 structs in pairs, so that looking up each base by a scan of the whole list
        // would be very slow.
        for (int i = 0; i < 65536; ++i) {
            structs.append(QJsonObject {{"name", QString("b%1").arg(i)}, {"base", ""}, {"fields", QJsonArray()}});
            structs.append(QJsonObject {{"name", QString("d%1").arg(i)}, {"base", QString("b%1").arg(i)},
                {"fields", QJsonArray {QJsonObject {{"name", "x"}, {"type", "uint8"}}}}});
        }
        const AbiLoad loaded = Abi::fromJson(QJsonObject {{"version", "eosio::abi/1.1"}, {"structs", structs}});
        QVERIFY2(loaded.ok, qPrintable(loaded.error));
        // Uses the last pair: b65535 adds no bytes, then x gives 07.
        QCOMPARE(abiPackType(loaded.abi, "d65535", QJsonObject {{"x", 7}}).bytes, QByteArray::fromHex("07"));
    }

    // 100 MiB of text against a limit of 8 MiB (8388608 bytes). The other fields are valid and
    // come first, so the error is about memo's length alone.
    void hugeString()
    {
        const QJsonObject transfer {
            {"from", "alice"}, {"to", "bob"}, {"quantity", "1.0000 SYS"}, {"memo", QString(100 * 1024 * 1024, 'x')}};
        const AbiPacked packed = abiPackAction(abi("token"), "transfer", transfer);
        QCOMPARE(packed.error,
            QString("transfer.memo: a string of 104857600 characters is more than the 8388608 "
                    "bytes a value may hold"));
    }

    // Nodes refuse what nests deeper than 32 levels, in the ABI's types and
    // in the values packed or unpacked by it; so does the serializer, naming
    // the type or the place in the value. levels: how far below the top the
    // deepest type or value sits.
    void nestingLimit_data()
    {
        QTest::addColumn<QString>("walk");
        QTest::addColumn<int>("levels");
        QTest::addColumn<QString>("refusal");
        for (const QString walk : {"type", "pack", "unpack"}) {
            // An empty refusal means that the walk must succeed. The pair of 32 and 33 pins the
            // limit from both sides.
            QTest::addRow("%s, 32 levels", qPrintable(walk)) << walk << 32 << QString();
            QTest::addRow("%s, 33 levels", qPrintable(walk)) << walk << 33 << "nests deeper than 32 levels";
        }
    }

    void nestingLimit()
    {
        QFETCH(QString, walk);
        QFETCH(int, levels);
        QFETCH(QString, refusal);
        QString error;
        if (walk == "type") {
            // A struct whose field is an array of arrays: the uint8 inside is
            // levels below the struct.
            const QString arrays = "uint8" + QString("[]").repeated(levels - 1);
            const QJsonObject field {{"name", "f"}, {"type", arrays}};
            const QJsonObject top {{"name", "top"}, {"base", ""}, {"fields", QJsonArray {field}}};
            const AbiLoad loaded =
                Abi::fromJson(QJsonObject {{"version", "eosio::abi/1.1"}, {"structs", QJsonArray {top}}});
            error = loaded.error;
        } else {
            // Trees of the test ABI: each tree one level above its kids
            // array, each array one above its items. With n trees the
            // deepest value sits 2n - 1 levels below a tree, 2n below an
            // array of trees.
            const bool inArray = levels % 2 == 0;
            const int trees = inArray ? levels / 2 : (levels + 1) / 2;
            const QString type = inArray ? "tree[]" : "tree";
            QJsonObject tree {{"label", "x"}, {"kids", QJsonArray()}};
            // The innermost tree in bytes: label length 1, "x" (78) and no kids. It has to match
            // the JSON tree above, as both describe the same value.
            QByteArray bytes = QByteArray::fromHex("017800");
            for (int i = 1; i < trees; ++i) {
                tree = QJsonObject {{"label", "x"}, {"kids", QJsonArray {tree}}};
                // Built from the inside out: the new parent's label and its count of one kid go
                // before the bytes of that kid.
                bytes.prepend(QByteArray::fromHex("017801"));
            }
            // The item count of the outer array, which holds one tree.
            if (inArray)
                bytes.prepend(char(1));
            if (walk == "pack")
                error = abiPackType(abi("test"), type, inArray ? QJsonValue(QJsonArray {tree}) : tree).error;
            else
                error = abiUnpackType(abi("test"), type, bytes).error;
        }
        if (refusal.isEmpty())
            QVERIFY2(error.isEmpty(), qPrintable(error));
        else
            QVERIFY2(error.endsWith(refusal), qPrintable(error));
    }

    void deepValue()
    {
        QJsonObject tree {{"label", "leaf"}, {"kids", QJsonArray()}};
        // 200 parents around a leaf go far past the limit, to show that the walk stops at it and
        // does not follow the value down.
        for (int i = 0; i < 200; ++i)
            tree = QJsonObject {{"label", "x"}, {"kids", QJsonArray {tree}}};
        const AbiPacked packed = abiPackAction(abi("test"), "tree", tree);
        QVERIFY(!packed.ok);
        QVERIFY2(packed.error.endsWith(": the value nests deeper than 32 levels"), qPrintable(packed.error));
        // Checks the start of the path alone; the full path is long and depends on where the limit
        // is hit.
        QVERIFY(packed.error.startsWith("tree.kids[0].kids[0]"));

        QByteArray bytes;
        // Ends after the last count, with the announced kid absent. Reading to the end would give
        // a short input error, so the nesting error shows that the walk stopped earlier.
        for (int i = 0; i < 200; ++i)
            bytes += QByteArray::fromHex("017801");
        const AbiUnpacked unpacked = abiUnpackAction(abi("test"), "tree", bytes);
        QVERIFY(!unpacked.ok);
        QVERIFY2(unpacked.error.endsWith(": the value nests deeper than 32 levels"), qPrintable(unpacked.error));
    }

    void actionNames()
    {
        // The comparison includes the order of the names.
        QCOMPARE(
            abi("test").actionNames(), QStringList({"everything", "derived", "tree", "buyrambytes", "delegatebw"}));
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The .moc file is included
// after the class because a Q_OBJECT class defined in a .cpp file needs its generated code in the
// same file.
QTEST_GUILESS_MAIN(AbiSerializerTest)
#include "AbiSerializerTest.moc"
