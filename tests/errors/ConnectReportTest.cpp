// What CONNECT reports: the node found, or why not and where it looked.
#include "Jobs/ConnectReport.h"

#include <QtTest>

class ConnectReportTest : public QObject {
    Q_OBJECT

private slots:
    void reports_data();
    void reports();
};

void ConnectReportTest::reports_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("text");
    const QString tried = "http://127.0.0.1:9/v1/chain/get_info";
    QTest::newRow("today's node")
        << QByteArray(R"({"server_version":"abc","server_version_string":"v5.0.3","chain_id":"576e",)"
                      R"("head_block_num":42,"head_block_time":"2026-12-22T09:59:30.000"})")
        << true << "Connected: server v5.0.3, chain id 576e, head block 42, 30 s old.";
    QTest::newRow("2018's node, version hash only")
        << QByteArray(R"({"server_version":"0f9df63e","chain_id":"00","head_block_num":7})") << true
        << "Connected: server 0f9df63e, chain id 00, head block 7.";
    QTest::newRow("no answer") << QByteArray() << false
                               << "get_info failed: The node did not answer: it cannot be reached, or it timed out. "
                                  "Tried " +
            tried + ".";
    QTest::newRow("not JSON")
        << QByteArray("<html>502</html>") << false
        << "get_info failed: The node's reply could not be read: it is not a JSON object. Tried " + tried + ".";
    QTest::newRow("unknown endpoint")
        << QByteArray(R"({"code":404,"message":"Not Found","error":{"code":0,"name":"exception","what":"unspecified",)"
                      R"("details":[{"message":"Unknown Endpoint"}]}})")
        << false << "get_info failed: The node refused: The node has no get_info endpoint. Tried " + tried + ".";
}

void ConnectReportTest::reports()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, ok);
    QFETCH(QString, text);
    const QString tried = "http://127.0.0.1:9/v1/chain/get_info";
    const JobResult result = connectResult(reply, tried);
    QCOMPARE(result.ok, ok);
    const QDateTime now(QDate(2026, 12, 22), QTime(10, 0), Qt::UTC);
    const QString shown = ok ? connectReport(reply, now) : QString("%1 failed: %2").arg(result.stage, result.reason);
    QCOMPARE(shown, text);
}

QTEST_GUILESS_MAIN(ConnectReportTest)
#include "ConnectReportTest.moc"
