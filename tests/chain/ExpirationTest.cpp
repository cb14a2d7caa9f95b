#include "Chain/SignedTransaction.h"
#include "ChainTestSupport.h"

#include <QJsonObject>
#include <QtTest>

// The expiration in binary and JSON. CTest runs this under TZ=UTC,
// TZ=Asia/Shanghai and TZ=Europe/Berlin (which skips an hour in spring):
// the binary form must not depend on the zone, the JSON form shows the
// zone's offset.
class ExpirationTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void binary_data();
    void binary();
    void json_data();
    void json();
    void jsonRoundTripMovesExpiration();

private:
    QByteArray zone;
    int aprilOffsetHours = 0;
};

namespace {
QByteArray expirationBytes(const std::string& text)
{
    TransactionHeader header;
    header.setExpiration(text);
    return serializedHex(header).left(8);
}

QByteArray littleEndian(qint64 seconds)
{
    EOSByteWriter writer;
    writer.putIntLE(static_cast<int>(seconds));
    return hexOf(writer.toBytes());
}
} // namespace

void ExpirationTest::initTestCase()
{
    zone = qgetenv("TZ");
    if (zone == "UTC")
        aprilOffsetHours = 0;
    else if (zone == "Asia/Shanghai")
        aprilOffsetHours = 8;
    else if (zone == "Europe/Berlin")
        aprilOffsetHours = 2;
    else
        QSKIP("needs TZ=UTC, TZ=Asia/Shanghai or TZ=Europe/Berlin");
}

void ExpirationTest::binary_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("bytes");
    // 2018-04-01T10:00:30 UTC is Unix time 1522576830 (0x5AC0ADBE).
    QTest::newRow("no zone") << QByteArray("2018-04-01T10:00:00") << QByteArray("beadc05a");
    QTest::newRow("milliseconds") << QByteArray("2018-04-01T10:00:00.500") << QByteArray("beadc05a");
    QTest::newRow("UTC designator") << QByteArray("2018-04-01T10:00:00Z") << QByteArray("beadc05a");
    // Berlin's clocks skip from 02:00 to 03:00 on this day.
    QTest::newRow("skipped local hour") << QByteArray("2018-03-25T02:30:00") << QByteArray("c609b75a");
    QTest::newRow("zone offset") << QByteArray("2018-04-01T10:00:00+08:00") << QByteArray("beadc05a");
    QTest::newRow("epoch") << QByteArray("1970-01-01T00:00:00") << QByteArray("1e000000");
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
    QTest::addColumn<QString>("utc");
    QTest::addColumn<QString>("shanghai");
    QTest::addColumn<QString>("berlin");
    QTest::newRow("no zone") << QByteArray("2018-04-01T10:00:00") << "2018-04-01T10:00:30"
                             << "2018-04-01T18:00:30"
                             << "2018-04-01T12:00:30";
    QTest::newRow("milliseconds") << QByteArray("2018-04-01T10:00:00.500") << "2018-04-01T10:00:30"
                                  << "2018-04-01T18:00:30"
                                  << "2018-04-01T12:00:30";
    QTest::newRow("over midnight") << QByteArray("2018-12-31T23:59:45") << "2019-01-01T00:00:15"
                                   << "2019-01-01T08:00:15"
                                   << "2019-01-01T01:00:15";
    QTest::newRow("skipped local hour") << QByteArray("2018-03-25T02:30:00") << "2018-03-25T02:30:30"
                                        << "2018-03-25T10:30:30"
                                        << "2018-03-25T04:30:30";
    QTest::newRow("unparsable") << QByteArray("yesterday") << ""
                                << ""
                                << "";
}

void ExpirationTest::json()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, utc);
    QFETCH(QString, shanghai);
    QFETCH(QString, berlin);
    TransactionHeader header;
    header.setExpiration(text.toStdString());
    const QString expected = zone == "UTC" ? utc : zone == "Asia/Shanghai" ? shanghai : berlin;
    QCOMPARE(header.toJson().toObject().value("expiration").toString(), expected);
    QCOMPARE(QString::fromStdString(header.expiration), QString(text));
}

void ExpirationTest::jsonRoundTripMovesExpiration()
{
    SignedTransaction t;
    t.setExpiration("2018-04-01T10:00:00");
    SignedTransaction read;
    read.fromJson(t.toJson());
    // The JSON text is stored and gets its own 30 seconds (and, off UTC,
    // the zone offset) when written again.
    QCOMPARE(read.expiration, t.toJson().toObject().value("expiration").toString().toStdString());
    QCOMPARE(serializedHex(read).left(8), littleEndian(1522576830 + 30 + aprilOffsetHours * 3600));
}

QTEST_GUILESS_MAIN(ExpirationTest)
#include "ExpirationTest.moc"
