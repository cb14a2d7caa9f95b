// get_info replies a transaction cannot be built on: a block id that is not
// one, and a head block time far from this machine's clock.
#include "Jobs/NodeInfoCheck.h"

#include <QtTest>

class NodeInfoCheckTest : public QObject {
    Q_OBJECT

private slots:
    void judges_data();
    void judges();
};

void NodeInfoCheckTest::judges_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("time");
    // An empty problem means the reply must pass; otherwise the text is a fragment the message has
    // to contain.
    QTest::addColumn<QString>("problem");
    // 8 + 56 = 64 digits, the full length. It contains letters, so the upper-case row really
    // differs from it.
    const QString id = "0000000a" + QString(56, 'f');
    QTest::newRow("sound") << id << "2026-12-22T10:00:00.500"
                           << "";
    // Exactly 60 minutes is still accepted; the limit itself belongs to the allowed range.
    QTest::newRow("an hour behind, to the second") << id << "2026-12-22T09:00:00.000"
                                                   << "";
    QTest::newRow("upper-case hex") << id.toUpper() << "2026-12-22T10:00:00.500"
                                    << "";
    QTest::newRow("id of 63 digits") << id.left(63) << "2026-12-22T10:00:00.500"
                                     << "not 64 hexadecimal digits";
    // The length is right at 62 + 2, so this row fails on the digits alone, as the one before
    // fails on length alone.
    QTest::newRow("id ending in zz") << id.left(62) + "zz"
                                     << "2026-12-22T10:00:00.500"
                                     << "not 64 hexadecimal digits";
    QTest::newRow("no id") << ""
                           << "2026-12-22T10:00:00.500"
                           << "not 64 hexadecimal digits";
    // Distance from the 10:00 set in judges(), in minutes: two hours are 120, and the day in the
    // next row is 1440.
    QTest::newRow("two hours ahead") << id << "2026-12-22T12:00:00.000"
                                     << "120 minutes ahead of";
    QTest::newRow("a day behind") << id << "2026-12-21T10:00:00.000"
                                  << "1440 minutes behind";
    QTest::newRow("no time") << id << ""
                             << "is not a time";
    QTest::newRow("not a time") << id << "yesterday"
                                << "is not a time";
}

void NodeInfoCheckTest::judges()
{
    QFETCH(QString, id);
    QFETCH(QString, time);
    QFETCH(QString, problem);
    // The block times carry no zone and have to be read as UTC, or the distances would shift with
    // the machine's time zone.
    const QDateTime now(QDate(2026, 12, 22), QTime(10, 0), Qt::UTC);
    const QString found = nodeInfoProblem({{"head_block_id", id}, {"head_block_time", time}}, now);
    if (problem.isEmpty())
        QCOMPARE(found, QString());
    else
        QVERIFY2(found.contains(problem), qPrintable(found));
}

QTEST_GUILESS_MAIN(NodeInfoCheckTest)
#include "NodeInfoCheckTest.moc"
