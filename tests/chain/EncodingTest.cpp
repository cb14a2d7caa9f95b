/*
 * Checks the serialization primitives against fixed expected values: the integers, strings and
 * byte runs EOSByteWriter appends, hexadecimal text in both directions, and account names packed
 * into 64 bits and printed back. Each table-driven test is a pair: QtTest calls the _data function
 * to fill the rows, then the function of the same name once per row, which fetches the columns by
 * name. Writer and name results are compared as hex text, so a mismatch prints readable bytes. No
 * state passes between tests, since each builds its own writer or name.
 */
#include "Chain/TypeName.h"
#include "Chain/Utils.h"
#include "ChainTestSupport.h"
#include "Crypto/Hex.h"

#include <QJsonValue>
#include <QtTest>

#include <functional>

// The byte writer, hexadecimal text and account names.
class EncodingTest : public QObject {
    Q_OBJECT

private slots:
    void writer_data();
    void writer();
    void writerCopiesAreIndependent();
    void writerReservesWithoutWriting();

    void hexEncode_data();
    void hexEncode();
    void hexDecode_data();
    void hexDecode();
    void strictHexDecode_data();
    void strictHexDecode();
    void endianSwap();

    void nameBytes_data();
    void nameBytes();
    void namePrintsBack_data();
    void namePrintsBack();
    void nameOfSingleLetter();
    void nameFromJson_data();
    void nameFromJson();
};

using WriterStep = std::function<void(EOSByteWriter&)>;
// QtTest keeps column values as meta types, so the function type has to be declared here, at
// global scope and before addColumn and QFETCH name it.
Q_DECLARE_METATYPE(WriterStep)

void EncodingTest::writer_data()
{
    QTest::addColumn<WriterStep>("step");
    QTest::addColumn<QByteArray>("expected");
    // The rows run after this function has returned, so the lambdas below capture the array by
    // value. A capture by reference would leave them reading a dead stack frame.
    const unsigned char run[] = {1, 2, 3, 4, 5};

    QTest::newRow("varuint 0") << WriterStep([](EOSByteWriter& w) { w.putVariableUInt(0); }) << QByteArray("00");
    QTest::newRow("varuint 127") << WriterStep([](EOSByteWriter& w) { w.putVariableUInt(127); }) << QByteArray("7f");
    QTest::newRow("varuint 128") << WriterStep([](EOSByteWriter& w) { w.putVariableUInt(128); }) << QByteArray("8001");
    // Seven bits go into each byte, lowest group first, and the top bit says that more follow. 300
    // is 0x12c: its low seven bits, 0x2c, with the top bit set give ac, and the remaining 300 >> 7
    // = 2 gives 02.
    QTest::newRow("varuint 300") << WriterStep([](EOSByteWriter& w) { w.putVariableUInt(300); }) << QByteArray("ac02");
    QTest::newRow("varuint 2^14") << WriterStep([](EOSByteWriter& w) { w.putVariableUInt(1 << 14); })
                                  << QByteArray("808001");
    // 32 bits fill four groups of seven and leave four bits, hence the fifth byte 0f. The LL
    // suffix passes the number as a positive 64-bit value.
    QTest::newRow("varuint 2^32-1") << WriterStep([](EOSByteWriter& w) { w.putVariableUInt(0xFFFFFFFFLL); })
                                    << QByteArray("ffffffff0f");
    // A negative value is its unsigned 64-bit pattern: ten bytes, and the
    // loop ends.
    QTest::newRow("varuint -1") << WriterStep([](EOSByteWriter& w) { w.putVariableUInt(-1); })
                                << QByteArray("ffffffffffffffffff01");
    // Only bit 63 is set. Nine groups of seven zero bits come out as 80, and the last remaining
    // bit as 01.
    QTest::newRow("varuint min") << WriterStep([](EOSByteWriter& w) { w.putVariableUInt(LLONG_MIN); })
                                 << QByteArray("80808080808080808001");
    QTest::newRow("byte") << WriterStep([](EOSByteWriter& w) { w.put(0xAB); }) << QByteArray("ab");
    QTest::newRow("short -1") << WriterStep([](EOSByteWriter& w) { w.putShortLE(-1); }) << QByteArray("ffff");
    QTest::newRow("short 0x1234") << WriterStep([](EOSByteWriter& w) { w.putShortLE(0x1234); }) << QByteArray("3412");
    QTest::newRow("int 1") << WriterStep([](EOSByteWriter& w) { w.putIntLE(1); }) << QByteArray("01000000");
    QTest::newRow("int 0x12345678") << WriterStep([](EOSByteWriter& w) { w.putIntLE(0x12345678); })
                                    << QByteArray("78563412");
    QTest::newRow("long -2") << WriterStep([](EOSByteWriter& w) { w.putLongLE(-2); }) << QByteArray("feffffffffffffff");
    QTest::newRow("long 0x0102030405060708")
        << WriterStep([](EOSByteWriter& w) { w.putLongLE(0x0102030405060708LL); }) << QByteArray("0807060504030201");
    QTest::newRow("string empty") << WriterStep([](EOSByteWriter& w) { w.putString(""); }) << QByteArray("00");
    QTest::newRow("string abc") << WriterStep([](EOSByteWriter& w) { w.putString("abc"); }) << QByteArray("03616263");
    // The length in front of the text is itself variable-length. 200 is above 127 and takes two
    // bytes, c8 01, where the three characters of "abc" need only 03.
    QTest::newRow("string 200 bytes") << WriterStep([](EOSByteWriter& w) { w.putString(std::string(200, 'x')); })
                                      << QByteArray("c801" + QByteArray(200, 'x').toHex());
    QTest::newRow("bytes") << WriterStep([run](EOSByteWriter& w) { w.putBytes(run, 3); }) << QByteArray("010203");
    // With three arguments the offset comes before the length: skip two bytes, then copy three,
    // which gives 03 04 05.
    QTest::newRow("bytes at offset") << WriterStep([run](EOSByteWriter& w) { w.putBytes(run, 2, 3); })
                                     << QByteArray("030405");
    QTest::newRow("bytes none") << WriterStep([run](EOSByteWriter& w) { w.putBytes(run, 0); }) << QByteArray();
    // A length or offset below zero and a null source write nothing at all, so a writer that has
    // met such a call still holds just what was there before it.
    QTest::newRow("bytes negative length")
        << WriterStep([run](EOSByteWriter& w) { w.putBytes(run, -4); }) << QByteArray();
    QTest::newRow("bytes null") << WriterStep([](EOSByteWriter& w) { w.putBytes(nullptr, 8); }) << QByteArray();
    QTest::newRow("bytes negative offset")
        << WriterStep([run](EOSByteWriter& w) { w.putBytes(run, -1, 2); }) << QByteArray();
    // One writer takes all three calls: 01 from put, 02 00 from the little-endian short and 03
    // from the variable-length integer, with no padding in between.
    QTest::newRow("appends in order") << WriterStep([](EOSByteWriter& w) {
        w.put(1);
        w.putShortLE(2);
        w.putVariableUInt(3);
    }) << QByteArray("01020003");
}

void EncodingTest::writer()
{
    QFETCH(WriterStep, step);
    QFETCH(QByteArray, expected);
    EOSByteWriter writer;
    step(writer);
    QCOMPARE(hexOf(writer.toBytes()), expected);
    // The length counts bytes, and two hex digits stand for one byte: "ac02" has four digits and a
    // length of 2.
    QCOMPARE(writer.length(), expected.size() / 2);
}

void EncodingTest::writerCopiesAreIndependent()
{
    EOSByteWriter writer;
    writer.put(1);
    const std::vector<unsigned char> earlier = writer.toBytes();
    // The copy is taken after the first byte, and both writers are then extended differently. If
    // they shared a buffer, 02 or 03 would turn up in the wrong one.
    EOSByteWriter copy = writer;
    writer.put(2);
    copy.put(3);
    QCOMPARE(hexOf(earlier), QByteArray("01"));
    QCOMPARE(hexOf(writer.toBytes()), QByteArray("0102"));
    QCOMPARE(hexOf(copy.toBytes()), QByteArray("0103"));
}

void EncodingTest::writerReservesWithoutWriting()
{
    // The constructor argument is room to reserve, not a starting length. The -1 matters because
    // it would become an enormous size if converted to an unsigned type unchecked.
    for (int capacity : {0, 255, -1}) {
        EOSByteWriter writer(capacity);
        QCOMPARE(writer.length(), 0);
        QVERIFY(writer.toBytes().empty());
    }
}

void EncodingTest::hexEncode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("00 ab 10") << QByteArray::fromHex("00ab10") << QByteArray("00ab10");
    QTest::newRow("every nibble") << QByteArray::fromHex("0123456789abcdeffe") << QByteArray("0123456789abcdeffe");
}

void EncodingTest::hexEncode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, text);
    // The encoder returns its characters as a vector of bytes, not as a string, so the result is
    // compared as text without another hex conversion. The rows also pin lower-case digits.
    const std::vector<unsigned char> out =
        Utils::convertBytesToHexStr(std::vector<unsigned char>(bytes.begin(), bytes.end()));
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(out.data()), static_cast<int>(out.size())), text);
}

void EncodingTest::hexDecode_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("lower") << QByteArray("00ab10") << QByteArray::fromHex("00ab10");
    QTest::newRow("upper") << QByteArray("00AB10") << QByteArray::fromHex("00ab10");
    QTest::newRow("all digits") << QByteArray("0123456789abcdefABCDEF")
                                << QByteArray::fromHex("0123456789abcdefabcdef");
    // Characters outside the digits decode by the same arithmetic: g is 16.
    QTest::newRow("g0") << QByteArray("g0") << QByteArray::fromHex("00");
    // As a low digit, 16 is added whole and gives 0x10. As the high digit in the row above, it is
    // shifted to 256, which leaves 00 in a byte.
    QTest::newRow("0g") << QByteArray("0g") << QByteArray::fromHex("10");
    // Digits are taken in pairs and a leftover one is dropped without an error. That is why a
    // single character decodes to nothing.
    QTest::newRow("odd length drops last") << QByteArray("abc") << QByteArray::fromHex("ab");
    QTest::newRow("single character") << QByteArray("f") << QByteArray();
}

void EncodingTest::hexDecode()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, bytes);
    const std::vector<unsigned char> out =
        Utils::convertHexStrToBytes(std::vector<unsigned char>(text.begin(), text.end()));
    QCOMPARE(hexOf(out), bytes.toHex());
}

// The strict reader refuses what the lenient one decodes anyway, through
// narrow characters (UTF-8) and UTF-16 units alike.
void EncodingTest::strictHexDecode_data()
{
    QTest::addColumn<QString>("text");
    // Says whether the text is accepted. Only then are the bytes compared, so the rows promise
    // nothing about the output buffer after a refusal.
    QTest::addColumn<bool>("read");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QString() << true << QByteArray();
    QTest::newRow("every digit") << QString("0123456789abcdefABCDEF") << true
                                 << QByteArray::fromHex("0123456789abcdefabcdef");
    QTest::newRow("odd length") << QString("abc") << false << QByteArray();
    QTest::newRow("g") << QString("0g") << false << QByteArray();
    QTest::newRow("space") << QString("0 ") << false << QByteArray();
    QTest::newRow("sign") << QString("-1") << false << QByteArray();
    // U+0161 ends in the byte of "a", U+00FF's UTF-8 bytes are negative chars.
    QTest::newRow("letter past Latin-1") << QString::fromUtf8("\xc5\xa1\xc5\xa1") << false << QByteArray();
    QTest::newRow("letter past ASCII") << QString::fromUtf8("\xc3\xbf\xc3\xbf") << false << QByteArray();
}

void EncodingTest::strictHexDecode()
{
    QFETCH(QString, text);
    QFETCH(bool, read);
    QFETCH(QByteArray, bytes);
    // hex_decode is told the number of input characters but not the size of the output, so the
    // caller must provide half that many bytes. Each form needs its own buffer: two letters U+0161
    // are two UTF-16 units but four UTF-8 bytes.
    QByteArray wide(text.size() / 2, '\0');
    QCOMPARE(hex_decode(text.utf16(), size_t(text.size()), reinterpret_cast<uint8_t*>(wide.data())), read);
    const QByteArray utf8 = text.toUtf8();
    QByteArray narrow(utf8.size() / 2, '\0');
    QCOMPARE(hex_decode(utf8.constData(), size_t(utf8.size()), reinterpret_cast<uint8_t*>(narrow.data())), read);
    if (read) {
        QCOMPARE(wide.toHex(), bytes.toHex());
        QCOMPARE(narrow.toHex(), bytes.toHex());
    }
}

void EncodingTest::endianSwap()
{
    QCOMPARE(Utils::convertEndian(0x11223344u), 0x44332211u);
    // The top bit is set here. A swap that shifted a signed value to the right would smear ones
    // over the upper bytes.
    QCOMPARE(Utils::convertEndian(0xFF000001u), 0x010000FFu);
}

void EncodingTest::nameBytes_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray() << QByteArray("0000000000000000");
    // Each character becomes a five-bit symbol, packed from the top bit down; a to z are 6 to 31.
    // The letters e, o, s, i, o are 10, 20, 24, 14, 20, or 01010 10100 11000 01110 10100, which
    // reads 55 30 ea and is stored lowest byte first.
    QTest::newRow("eosio") << QByteArray("eosio") << QByteArray("0000000000ea3055");
    QTest::newRow("active") << QByteArray("active") << QByteArray("00000000a8ed3232");
    QTest::newRow("newaccount") << QByteArray("newaccount") << QByteArray("00409e9a2264b89a");
    QTest::newRow("owner") << QByteArray("owner") << QByteArray("0000000080ab26a7");
    QTest::newRow("eosio.token") << QByteArray("eosio.token") << QByteArray("00a6823403ea3055");
    // Twelve symbols of five bits use 60 of the 64 bits, so a 13th has four left and anything
    // after it is ignored.
    QTest::newRow("14 z packs as 13") << QByteArray("zzzzzzzzzzzzzz") << QByteArray("ffffffffffffffff");
    QTest::newRow("a") << QByteArray("a") << QByteArray("0000000000000030");
    QTest::newRow("13 letters a-m") << QByteArray("abcdefghijklm") << QByteArray("12e1738d2d95d031");
    // k is symbol 16, binary 10000, and its low four bits are 0. m is 18 and leaves 2, hence 10
    // here and 12 in the row above.
    QTest::newRow("13th letter k keeps 4 bits") << QByteArray("abcdefghijklk") << QByteArray("10e1738d2d95d031");
    QTest::newRow("13 z") << QByteArray("zzzzzzzzzzzzz") << QByteArray("ffffffffffffffff");
    QTest::newRow("14 characters pack as 13") << QByteArray("abcdefghijklmz") << QByteArray("12e1738d2d95d031");
    QTest::newRow("leading dot") << QByteArray(".abc") << QByteArray("0000000000808e01");
    QTest::newRow("trailing dots") << QByteArray("abc...") << QByteArray("000000000000d031");
    // A character outside the name alphabet becomes symbol 0, the same as a dot, and still takes
    // up its position. Nothing is reported, so different texts can pack to the same value.
    QTest::newRow("upper case is a dot") << QByteArray("Abc") << QByteArray("000000000000d001");
    QTest::newRow("dash is a dot") << QByteArray("ab-c") << QByteArray("000000000080c031");
    QTest::newRow("0 and 6-9 are dots") << QByteArray("a0b6") << QByteArray("0000000000000e30");
    // The literal is split because a hex escape takes in every hex digit after it, and the letter
    // a would be read as part of \xa9. The two UTF-8 bytes count as two characters, which puts a
    // in third place.
    QTest::newRow("non-ASCII bytes are dots") << QByteArray("\xc3\xa9"
                                                            "a")
                                              << QByteArray("0000000000000c00");
}

void EncodingTest::nameBytes()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(serializedHex(TypeName(text.toStdString())), bytes);
}

void EncodingTest::namePrintsBack_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("printed");
    QTest::newRow("empty") << QByteArray() << "";
    QTest::newRow("eosio") << QByteArray("eosio") << "eosio";
    QTest::newRow("12 characters") << QByteArray("abcdefghijkl") << "abcdefghijkl";
    QTest::newRow("digits") << QByteArray("a12345") << "a12345";
    // The 13th symbol prints from its four stored bits: m was 18, keeps 2 and comes back as the
    // digit 2. j is symbol 15, the largest that fits, so z, which keeps 15, prints as j.
    QTest::newRow("13 letters a-m") << QByteArray("abcdefghijklm") << "abcdefghijkl2";
    QTest::newRow("13th letter k vanishes") << QByteArray("abcdefghijklk") << "abcdefghijkl";
    QTest::newRow("13th letter j is exact") << QByteArray("abcdefghijklj") << "abcdefghijklj";
    QTest::newRow("13 z") << QByteArray("zzzzzzzzzzzzz") << "zzzzzzzzzzzzj";
    QTest::newRow("14 characters") << QByteArray("abcdefghijklmz") << "abcdefghijkl2";
    // Trailing zero symbols cannot be told from unused positions, so printing drops them. Leading
    // and inner dots stay, as they hold later characters in place.
    QTest::newRow("trailing dots removed") << QByteArray("abc...") << "abc";
    QTest::newRow("leading dot kept") << QByteArray(".abc") << ".abc";
    QTest::newRow("inner dot kept") << QByteArray("eosio.token") << "eosio.token";
    QTest::newRow("only dots") << QByteArray("...") << "";
    QTest::newRow("dash") << QByteArray("ab-c") << "ab.c";
    QTest::newRow("upper case") << QByteArray("Abc") << ".bc";
}

void EncodingTest::namePrintsBack()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, printed);
    const TypeName name(text.toStdString());
    QCOMPARE(QString::fromStdString(name.to_string()), printed);
    QCOMPARE(name.toJson(), QJsonValue(printed));
    // All three ways of printing must agree. The cast makes names with the top bit set negative:
    // thirteen z are all ones, so -1 is passed, and extracting symbols must not depend on the
    // sign.
    QCOMPARE(QString::fromStdString(TypeName::long_name_to_string(static_cast<long long>(name.value))), printed);
}

void EncodingTest::nameOfSingleLetter()
{
    // Symbol 6 in the top five bits: bits 61 and 60.
    QCOMPARE(TypeName("a").value, (1ull << 61) | (1ull << 60));
    QCOMPARE(TypeName::name_string_to_long(""), 0ull);
    QCOMPARE(TypeName::char_to_symbol('.'), 0);
    QCOMPARE(TypeName::char_to_symbol('1'), 1);
    QCOMPARE(TypeName::char_to_symbol('5'), 5);
    QCOMPARE(TypeName::char_to_symbol('a'), 6);
    QCOMPARE(TypeName::char_to_symbol('z'), 31);
    QCOMPARE(TypeName::char_to_symbol('6'), 0);
    // Where char is signed this argument is negative, so it also has to fall through to 0 rather
    // than into one of the letter or digit ranges.
    QCOMPARE(TypeName::char_to_symbol('\xff'), 0);
}

void EncodingTest::nameFromJson_data()
{
    QTest::addColumn<QJsonValue>("json");
    QTest::addColumn<QString>("printed");
    QTest::newRow("string") << QJsonValue("alice") << "alice";
    QTest::newRow("number") << QJsonValue(42) << "";
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << "";
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "";
    QTest::newRow("object") << QJsonValue(QJsonObject {{"name", "bob"}}) << "";
}

void EncodingTest::nameFromJson()
{
    QFETCH(QJsonValue, json);
    QFETCH(QString, printed);
    // The name starts out non-empty so that the rows without a string show it being cleared. If
    // fromJson merely skipped them, "carol" would still be printed.
    TypeName name("carol");
    name.fromJson(json);
    QCOMPARE(QString::fromStdString(name.to_string()), printed);
}

// The tests need no window system, so the main function creates an application without a GUI. The
// .moc include after it is required because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_GUILESS_MAIN(EncodingTest)
#include "EncodingTest.moc"
