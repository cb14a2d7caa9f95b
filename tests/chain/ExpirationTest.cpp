/*
 * Sets an expiration from text and checks the instant that comes out in the serialized header and
 * in the JSON. Both forms lie 30 seconds after the text given, which is read as UTC, and text that
 * is no date gives zero bytes and an empty JSON string. The last test sends a transaction through
 * its JSON and back, where the 30 seconds must not be added a second time.
 */
#include "Chain/SignedTransaction.h"
#include "ChainTestSupport.h"

#include <QJsonObject>
#include <QtTest>

// The expiration in binary and JSON. CTest runs this under TZ=UTC,
// TZ=Asia/Shanghai and TZ=Europe/Berlin (which skips an hour in spring):
// neither form may depend on the zone, and the JSON names the instant the
// binary form holds.
class ExpirationTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void binary_data();
    void binary();
    void json_data();
    void json();
    void jsonRoundTripKeepsExpiration_data();
    void jsonRoundTripKeepsExpiration();
};

namespace {
QByteArray expirationBytes(const std::string& text)
{
    TransactionHeader header;
    header.setExpiration(text);
    // The expiration leads the serialized header as four little-endian bytes, which are the first
    // eight hexadecimal digits.
    return serializedHex(header).left(8);
}

} // namespace

void ExpirationTest::initTestCase()
{
    const QByteArray zone = qgetenv("TZ");
    // A skip in initTestCase skips the whole class, so running it by hand without one of these
    // zones reports a skip, not a failure.
    if (zone != "UTC" && zone != "Asia/Shanghai" && zone != "Europe/Berlin")
        QSKIP("needs TZ=UTC, TZ=Asia/Shanghai or TZ=Europe/Berlin");
}

void ExpirationTest::binary_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("bytes");
    // 2018-04-01T10:00:30 UTC is Unix time 1522576830 (0x5AC0ADBE).
    QTest::newRow("no zone") << QByteArray("2018-04-01T10:00:00") << QByteArray("beadc05a");
    // The fraction is dropped, so the half second does not move the result.
    QTest::newRow("milliseconds") << QByteArray("2018-04-01T10:00:00.500") << QByteArray("beadc05a");
    QTest::newRow("UTC designator") << QByteArray("2018-04-01T10:00:00Z") << QByteArray("beadc05a");
    // Berlin's clocks skip from 02:00 to 03:00 on this day.
    QTest::newRow("skipped local hour") << QByteArray("2018-03-25T02:30:00") << QByteArray("c609b75a");
    // For setExpiration the offset has no effect: the clock reading 10:00:00 is taken as UTC, not
    // moved back to 02:00:00.
    QTest::newRow("zone offset") << QByteArray("2018-04-01T10:00:00+08:00") << QByteArray("beadc05a");
    // Time zero plus the 30 seconds is 30, or 0x1e, in the lowest byte.
    QTest::newRow("epoch") << QByteArray("1970-01-01T00:00:00") << QByteArray("1e000000");
    // Text without a valid date gives plain zero, without the 30 seconds; 30 February counts as
    // such.
    QTest::newRow("empty") << QByteArray() << QByteArray("00000000");
    QTest::newRow("unparsable") << QByteArray("yesterday") << QByteArray("00000000");
    QTest::newRow("invalid date") << QByteArray("2018-02-30T10:00:00") << QByteArray("00000000");
}

void ExpirationTest::binary()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(expirationBytes(text.toStdString()), bytes);
}

void ExpirationTest::json_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("no zone") << QByteArray("2018-04-01T10:00:00") << "2018-04-01T10:00:30";
    QTest::newRow("milliseconds") << QByteArray("2018-04-01T10:00:00.500") << "2018-04-01T10:00:30";
    // 23:59:45 plus 30 seconds carries through minute, hour, day, month and year.
    QTest::newRow("over midnight") << QByteArray("2018-12-31T23:59:45") << "2019-01-01T00:00:15";
    QTest::newRow("skipped local hour") << QByteArray("2018-03-25T02:30:00") << "2018-03-25T02:30:30";
    QTest::newRow("zone offset") << QByteArray("2018-04-01T10:00:00+08:00") << "2018-04-01T10:00:30";
    QTest::newRow("unparsable") << QByteArray("yesterday") << "";
}

void ExpirationTest::json()
{
    QFETCH(QByteArray, text);
    TransactionHeader header;
    header.setExpiration(text.toStdString());
    QTEST(header.toJson().toObject().value("expiration").toString(), "shown");
    // The field keeps the text exactly as it was set, even when it cannot be parsed; the shift
    // belongs only to the output.
    QCOMPARE(QString::fromStdString(header.expiration), QString(text));
}

void ExpirationTest::jsonRoundTripKeepsExpiration_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("no zone") << QByteArray("2018-04-01T10:00:00");
    QTest::newRow("over midnight") << QByteArray("2018-12-31T23:59:45");
    QTest::newRow("skipped local hour") << QByteArray("2018-03-25T02:30:00");
    QTest::newRow("unparsable") << QByteArray("yesterday");
}

void ExpirationTest::jsonRoundTripKeepsExpiration()
{
    QFETCH(QByteArray, text);
    SignedTransaction t;
    t.setExpiration(text.toStdString());
    SignedTransaction read;
    // The JSON already names the shifted time. For 10:00:00 it says 10:00:30, and the copy must
    // write 10:00:30 again, not 10:01:00.
    read.fromJson(t.toJson());
    QCOMPARE(serializedHex(read).left(8), serializedHex(t).left(8));
    QCOMPARE(read.toJson(), t.toJson());
}

QTEST_GUILESS_MAIN(ExpirationTest)
#include "ExpirationTest.moc"
