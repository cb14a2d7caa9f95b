// What CONNECT reports: the node found, or why not and where it looked.
#include "Jobs/ConnectReport.h"

#include <QtTest>

// QTest pairs each slot with the one of the same name plus _data, which runs first and fills the
// table; the slot then runs once per row.
class ConnectReportTest : public QObject {
    Q_OBJECT

private slots:
    void reports_data();
    void reports();
    void endpointFound_data();
    void endpointFound();
};

// Rows are compared with the whole text, so a change of wording, spacing or punctuation in the
// report fails here.
void ConnectReportTest::reports_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("text");
    // The same address is repeated in reports(), which passes it to connectResult; failing rows
    // end in "Tried" plus this text, so the two literals must stay equal.
    const QString tried = "http://127.0.0.1:9/v1/chain/get_info";
    // The head block's time, 09:59:30, against the clock of 10:00:00 set in reports() gives "30 s
    // old".
    QTest::newRow("today's node")
        << QByteArray(R"({"server_version":"abc","server_version_string":"v5.0.3","chain_id":"576e",)"
                      R"("head_block_num":42,"head_block_time":"2026-12-22T09:59:30.000"})")
        << 200 << true
        << "Connected: server v5.0.3, chain id 576e, head block 42, 30 s old. get_info took 12 ms. Endpoints: get_abi "
           "yes, compute_transaction no, history (Hyperion at the node) unknown (no readable reply).";
    // Without server_version_string the hash from server_version is shown, and without
    // head_block_time the age is left out rather than guessed.
    QTest::newRow("2018's node, version hash only")
        << QByteArray(R"({"server_version":"0f9df63e","chain_id":"00","head_block_num":7})") << 200 << true
        << "Connected: server 0f9df63e, chain id 00, head block 7. get_info took 12 ms. Endpoints: get_abi yes, "
           "compute_transaction no, history (Hyperion at the node) unknown (no readable reply).";
    // Status 0 with an empty body stands for a request that got no HTTP answer.
    QTest::newRow("no answer") << QByteArray() << 0 << false
                               << "get_info failed: The node did not answer: it cannot be reached, or it timed out. "
                                  "Tried " +
            tried + ".";
    QTest::newRow("not JSON")
        << QByteArray("<html>502</html>") << 200 << false
        << "get_info failed: The node's reply could not be read: it is not a JSON object. Tried " + tried + ".";
    // This body is a JSON object but holds no error object, so the status and the body itself are
    // quoted instead of a node's explanation.
    QTest::newRow("proxy's 503 without an error")
        << QByteArray(R"({"message":"Service Unavailable"})") << 503 << false
        << "get_info failed: The node answered HTTP 503: {\"message\":\"Service Unavailable\"} Tried " + tried + ".";
    QTest::newRow("a 500 with an empty object")
        << QByteArray("{}") << 500 << false << "get_info failed: The node answered HTTP 500: {} Tried " + tried + ".";
    // The full error envelope is recognised here, so the sentence is built from the detail
    // "Unknown Endpoint" and does not quote the body.
    QTest::newRow("unknown endpoint")
        << QByteArray(R"({"code":404,"message":"Not Found","error":{"code":0,"name":"exception","what":"unspecified",)"
                      R"("details":[{"message":"Unknown Endpoint"}]}})")
        << 404 << false << "get_info failed: The node refused: The node has no get_info endpoint. Tried " + tried + ".";
}

void ConnectReportTest::reports()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, status);
    QFETCH(bool, ok);
    QFETCH(QString, text);
    const QString tried = "http://127.0.0.1:9/v1/chain/get_info";
    const JobResult result = connectResult(reply, status, tried);
    QCOMPARE(result.ok, ok);
    // A fixed UTC time keeps the head block's age the same on each run.
    const QDateTime now(QDate(2026, 12, 22), QTime(10, 0), Qt::UTC);
    // One finding of each state, so a successful report has to word all three: yes, no and
    // unknown.
    const QVector<EndpointFinding> found {{"get_abi", EndpointFinding::State::Present},
        {"compute_transaction", EndpointFinding::State::Missing},
        {"history (Hyperion at the node)", EndpointFinding::State::Unknown}};
    // A failed result has no report; its text is put together from the stage and reason that
    // connectResult filled in.
    const QString shown =
        ok ? connectReport(reply, now, 12, found) : QString("%1 failed: %2").arg(result.stage, result.reason);
    QCOMPARE(shown, text);
}

void ConnectReportTest::endpointFound_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("state");
    // The state travels as an int, which QTest can store and print without a metatype declaration
    // for the enum.
    const int present = int(EndpointFinding::State::Present);
    const int missing = int(EndpointFinding::State::Missing);
    const QByteArray unknownEndpoint = R"({"code":404,"message":"Not Found","error":{"code":0,"name":"exception",)"
                                       R"("what":"unspecified","details":[{"message":"Unknown Endpoint"}]}})";
    QTest::newRow("node's unknown endpoint") << 404 << unknownEndpoint << missing;
    // The code 404 inside the body decides, although the HTTP status says 200.
    QTest::newRow("passed through Hyperion with 200") << 200 << unknownEndpoint << missing;
    QTest::newRow("Hyperion's route not found")
        << 404 << QByteArray(R"({"statusCode":404,"error":"Not Found","message":"Route POST:/v1/x not found"})")
        << missing;
    // An error about the empty request's missing field proves that the endpoint exists and read
    // the request, so a 500 counts as present.
    QTest::newRow("its own error for {}")
        << 500
        << QByteArray(
               R"({"code":500,"message":"Internal Service Error","error":{"code":4,"name":"parse_error_exception",)"
               R"("what":"Parse Error","details":[{"message":"Missing field 'account_name'"}]}})")
        << present;
    QTest::newRow("an answer") << 200 << QByteArray(R"({"actions":[]})") << present;
    // A 502 page tells nothing about the endpoint behind the proxy, so it must not read as
    // missing. A plain 404, in the next row, does.
    QTest::newRow("a proxy's error page")
        << 502 << QByteArray("<html>bad gateway</html>") << int(EndpointFinding::State::Unknown);
    QTest::newRow("a bare 404") << 404 << QByteArray("Not Found") << missing;
    QTest::newRow("no answer") << 0 << QByteArray() << int(EndpointFinding::State::Unknown);
}

void ConnectReportTest::endpointFound()
{
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    // QTEST fetches the expected value from the named column itself, so "state" needs no QFETCH.
    QTEST(int(endpointState(status, reply)), "state");
}

QTEST_GUILESS_MAIN(ConnectReportTest)
#include "ConnectReportTest.moc"
