/*
 * Checks the HTTP client and the node address against a loopback server: which URL, method,
 * headers and body go out, and what the responseData signal brings back. Each request has to end
 * in exactly one signal that carries the body and the HTTP status, or an empty body and status 0
 * when no complete reply came. The cases set the node and any limits first, attach a signal spy,
 * send, and then wait in the event loop. Failures are covered by servers that refuse, stay silent,
 * trickle or never stop, and by the texts that name the cause.
 */
#include "Protocol/HttpClient.h"
#include "Protocol/NodeAddress.h"
#include "support/LoopbackHttpServer.h"

#include <QSignalSpy>
#include <QtTest>

#include <functional>

using Endpoint = std::function<void(HttpClient&, const QString&)>;
// Lets Qt Test keep an Endpoint in a data table: addColumn() and QFETCH work only with types known
// to the meta-type system.
Q_DECLARE_METATYPE(Endpoint)

class ProtocolTest : public QObject {
    Q_OBJECT

private slots:
    void makeUrl_data();
    void makeUrl();
    void endpoints_data();
    void endpoints();
    void oneReplyPerRequest_data();
    void oneReplyPerRequest();
    void refusedConnectionGivesEmptyReply();
    void silentNodeTimesOutWithEmptyReply();
    void concurrentRequestsEachDelivered();
    void getSendsEncodedQuery_data();
    void getSendsEncodedQuery();
    void silentNodeTimesOutGet();
    void replyCarriesStatus_data();
    void replyCarriesStatus();
    void limitsEndEndlessReplies_data();
    void limitsEndEndlessReplies();
    void noReplyNamesCause_data();
    void noReplyNamesCause();
};

void ProtocolTest::makeUrl_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("expected");
    const QString path = "/v1/chain/get_info";
    QTest::newRow("bare host and port") << "127.0.0.1"
                                        << "8888"
                                        << "http://127.0.0.1:8888" + path;
    QTest::newRow("empty port") << "node.example"
                                << ""
                                << "http://node.example" + path;
    QTest::newRow("scheme kept") << "http://node.example"
                                 << "80"
                                 << "http://node.example:80" + path;
    QTest::newRow("secure scheme upper case") << "HTTPS://node.example"
                                              << ""
                                              << "HTTPS://node.example" + path;
    QTest::newRow("scheme not at start") << "xhttps://node.example"
                                         << "1"
                                         << "xhttps://node.example:1" + path;
    QTest::newRow("trailing slash kept") << "node.example/"
                                         << "8888"
                                         << "http://node.example/:8888" + path;
    QTest::newRow("empty address") << ""
                                   << ""
                                   << "http://" + path;
}

void ProtocolTest::makeUrl()
{
    QFETCH(QString, base);
    QFETCH(QString, port);
    QFETCH(QString, expected);
    QCOMPARE(NodeAddress::fromTyped(base, port).url("/v1/chain/get_info"), expected);
}

// Pairs each client method with the path it has to ask for. The names do not always match:
// get_table goes to get_table_rows, and two methods use account_history instead of chain.
void ProtocolTest::endpoints_data()
{
    QTest::addColumn<Endpoint>("call");
    QTest::addColumn<QByteArray>("path");
    // Takes the call as a function, so that get_info(), which has no body parameter, fits in the
    // same table as the others.
    auto row = [](const char* name, Endpoint call, const char* path) {
        QTest::newRow(name) << call << QByteArray(path);
    };
    row(
        "abi_json_to_bin", [](HttpClient& c, const QString& b) { c.abi_json_to_bin(b); }, "/v1/chain/abi_json_to_bin");
    row(
        "get_required_keys", [](HttpClient& c, const QString& b) { c.get_required_keys(b); },
        "/v1/chain/get_required_keys");
    row(
        "push_transaction", [](HttpClient& c, const QString& b) { c.push_transaction(b); },
        "/v1/chain/push_transaction");
    row(
        "push_transactions", [](HttpClient& c, const QString& b) { c.push_transactions(b); },
        "/v1/chain/push_transactions");
    row(
        "get_account", [](HttpClient& c, const QString& b) { c.get_account(b); }, "/v1/chain/get_account");
    row(
        "get_table", [](HttpClient& c, const QString& b) { c.get_table(b); }, "/v1/chain/get_table_rows");
    row(
        "get_block", [](HttpClient& c, const QString& b) { c.get_block(b); }, "/v1/chain/get_block");
    row(
        "get_transactions", [](HttpClient& c, const QString& b) { c.get_transactions(b); },
        "/v1/account_history/get_transactions");
    row(
        "get_controlled_accounts", [](HttpClient& c, const QString& b) { c.get_controlled_accounts(b); },
        "/v1/account_history/get_controlled_accounts");
    row(
        "get_info", [](HttpClient& c, const QString&) { c.get_info(); }, "/v1/chain/get_info");
}

void ProtocolTest::endpoints()
{
    QFETCH(Endpoint, call);
    QFETCH(QByteArray, path);
    LoopbackHttpServer server;
    server.answer(200, "{}");
    const NodeAddress node = NodeAddress::fromTyped("127.0.0.1", QString::number(server.port()));

    const bool isGetInfo = path.endsWith("/get_info");
    // Non-ASCII text makes the length in characters differ from that in bytes: this body has 17
    // characters but 21 bytes in UTF-8, so a content-length taken from the QString would be too
    // small.
    const QString body = isGetInfo ? QString() : QString::fromUtf8("{\"memo\": \"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC\"}");
    HttpClient client;
    client.setNode(node);
    // Attached before the call, so that no signal can be missed. wait() waits for a new signal, so
    // it also relies on the client answering from the event loop and not within the call.
    QSignalSpy replies(&client, &HttpClient::responseData);
    call(client, body);
    QVERIFY(replies.wait(5000));

    QCOMPARE(server.requests().size(), 1);
    const auto& request = server.requests().first();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.path, path);
    QCOMPARE(request.body, body.toUtf8());
    // For get_info both sides are 0, whether the header says so or is absent, because an empty
    // value converts to 0.
    QCOMPARE(request.headers.value("content-length").toInt(), body.toUtf8().size());
    // get_info is a POST without a body, so it must not announce a content type.
    if (isGetInfo)
        QVERIFY(!request.headers.contains("content-type"));
    else
        QCOMPARE(request.headers.value("content-type"), QByteArray("application/json"));
}

void ProtocolTest::oneReplyPerRequest_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("success") << 200 << QByteArray("{\"head_block_num\": 5}");
    QTest::newRow("node error body delivered") << 500 << QByteArray("{\"code\": 500, \"error\": {\"name\": \"x\"}}");
    QTest::newRow("empty body") << 200 << QByteArray();
}

// The body has to arrive unchanged, also with status 500, since the node explains its errors
// there. An empty body still gives a signal; otherwise a page would wait for ever.
void ProtocolTest::oneReplyPerRequest()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    LoopbackHttpServer server;
    server.answer(status, body);
    const NodeAddress node = NodeAddress::fromTyped("127.0.0.1", QString::number(server.port()));

    HttpClient client;
    client.setNode(node);
    QSignalSpy replies(&client, &HttpClient::responseData);
    client.get_account("{}");
    QVERIFY(replies.wait(5000));
    // Leaves time for a second signal, such as one for the error and one for the end of the same
    // request, which the count would then show.
    QTest::qWait(100);
    QCOMPARE(replies.size(), 1);
    QCOMPARE(replies.first().first().toByteArray(), body);
}

// Even when no connection is made the caller gets its one signal, with an empty body, so it needs
// no separate path for errors.
void ProtocolTest::refusedConnectionGivesEmptyReply()
{
    const NodeAddress node = NodeAddress::fromTyped("127.0.0.1", QString::number(LoopbackHttpServer::closedPort()));
    HttpClient client;
    client.setNode(node);
    QSignalSpy replies(&client, &HttpClient::responseData);
    client.get_info();
    QVERIFY(replies.wait(5000));
    QTest::qWait(100);
    QCOMPARE(replies.size(), 1);
    QVERIFY(replies.first().first().toByteArray().isEmpty());
}

void ProtocolTest::silentNodeTimesOutWithEmptyReply()
{
    LoopbackHttpServer server;
    server.hang();
    const NodeAddress node = NodeAddress::fromTyped("127.0.0.1", QString::number(server.port()));
    HttpClient client;
    client.setNode(node);
    // Far below the 5 seconds that wait() allows, so it is this timeout that ends the request and
    // not the test giving up.
    client.setTransferTimeout(300);
    QSignalSpy replies(&client, &HttpClient::responseData);
    client.get_info();
    QVERIFY(replies.wait(5000));
    QTest::qWait(100);
    QCOMPARE(replies.size(), 1);
    QVERIFY(replies.first().first().toByteArray().isEmpty());
}

// Both requests go out before either is answered, so a client that keeps only its latest request
// would lose the first.
void ProtocolTest::concurrentRequestsEachDelivered()
{
    LoopbackHttpServer server;
    server.answer(200, "{}");
    const NodeAddress node = NodeAddress::fromTyped("127.0.0.1", QString::number(server.port()));
    HttpClient client;
    client.setNode(node);
    QSignalSpy replies(&client, &HttpClient::responseData);
    client.get_info();
    client.get_info();
    // Polls the count instead of calling wait() twice: both signals may come during one wait, and
    // a second would then time out.
    QTRY_COMPARE_WITH_TIMEOUT(replies.size(), 2, 5000);
}

// The characters that separate parts of a query have to be encoded inside a value, or "a&b=c+d"
// would be read as a further parameter. The plus sign is encoded as well, since many servers read
// it as a space. An empty value keeps its key and the equals sign.
void ProtocolTest::getSendsEncodedQuery_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QByteArray>("target");
    const QByteArray path = "/v2/history/get_actions?account=";
    QTest::newRow("account name") << "eosio.token" << path + "eosio.token&limit=20";
    QTest::newRow("delimiters") << "a&b=c+d" << path + "a%26b%3Dc%2Bd&limit=20";
    QTest::newRow("space, percent, hash") << "a b%#" << path + "a%20b%25%23&limit=20";
    QTest::newRow("non-ASCII as UTF-8") << QString::fromUtf8("\xC3\xA9t\xC3\xA9") << path + "%C3%A9t%C3%A9&limit=20";
    QTest::newRow("empty") << "" << path + "&limit=20";
}

void ProtocolTest::getSendsEncodedQuery()
{
    QFETCH(QString, account);
    LoopbackHttpServer server;
    server.answer(200, "{}");
    const NodeAddress node = NodeAddress::fromTyped("127.0.0.1", QString::number(server.port()));
    HttpClient client;
    QSignalSpy replies(&client, &HttpClient::responseData);
    // Takes the complete URL, so no setNode() call is needed. The parameters have to appear in the
    // order given here, because the target is compared as a whole.
    client.MakeGetRequest(node.url("/v2/history/get_actions"), {{"account", account}, {"limit", "20"}});
    QVERIFY(replies.wait(5000));

    QCOMPARE(server.requests().size(), 1);
    const auto& request = server.requests().first();
    QCOMPARE(request.method, QByteArray("GET"));
    QTEST(request.path, "target");
    QVERIFY(request.body.isEmpty());
    QVERIFY(!request.headers.contains("content-type"));
    QCOMPARE(replies.first().at(1).toInt(), 200);
}

// The GET counterpart of silentNodeTimesOutWithEmptyReply(); it also checks that the second signal
// argument, the HTTP status, is 0 when nothing was answered.
void ProtocolTest::silentNodeTimesOutGet()
{
    LoopbackHttpServer server;
    server.hang();
    const NodeAddress node = NodeAddress::fromTyped("127.0.0.1", QString::number(server.port()));
    HttpClient client;
    client.setTransferTimeout(300);
    QSignalSpy replies(&client, &HttpClient::responseData);
    client.MakeGetRequest(node.url("/v2/history/get_actions"), {{"account", "eosio"}});
    QVERIFY(replies.wait(5000));
    QTest::qWait(100);
    QCOMPARE(replies.size(), 1);
    QCOMPARE(replies.first().at(1).toInt(), 0);
    QVERIFY(replies.first().at(0).toByteArray().isEmpty());
}

void ProtocolTest::replyCarriesStatus_data()
{
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<int>("status");
    QTest::newRow("success") << true << 202;
    QTest::newRow("not found") << true << 404;
    QTest::newRow("node error") << true << 500;
    QTest::newRow("refused") << false << 0;
}

void ProtocolTest::replyCarriesStatus()
{
    QFETCH(bool, reachable);
    QFETCH(int, status);
    LoopbackHttpServer server;
    // In the "refused" row this answer is never fetched, as the client is sent to a closed port
    // instead.
    server.answer(status, "{\"code\": 1}");
    const quint16 port = reachable ? server.port() : LoopbackHttpServer::closedPort();
    HttpClient client;
    client.setNode(NodeAddress::fromTyped("127.0.0.1", QString::number(port)));
    QSignalSpy replies(&client, &HttpClient::responseData);
    client.get_account("{}");
    QVERIFY(replies.wait(5000));
    QCOMPARE(replies.first().at(1).toInt(), status);
    // The body comes along with 404 and 500 too, so a receiver has to look at the status and
    // cannot take a non-empty body for success.
    QCOMPARE(replies.first().at(0).toByteArray(), reachable ? QByteArray("{\"code\": 1}") : QByteArray());
}

// A node that sends a byte at a time never falls silent long enough for the
// inactivity timeout, and one that streams without end never finishes: the
// deadline and the size cap end them, and the failure names the URL and
// the limit.
void ProtocolTest::limitsEndEndlessReplies_data()
{
    QTest::addColumn<bool>("flood");
    QTest::addColumn<QString>("failure");
    QTest::newRow("a byte every 50 ms, past the deadline") << false << "did not finish within the deadline of 0.8 s";
    QTest::newRow("a stream without end, past the cap") << true << "sent more than 2 MiB";
}

void ProtocolTest::limitsEndEndlessReplies()
{
    QFETCH(bool, flood);
    QFETCH(QString, failure);
    LoopbackHttpServer server;
    if (flood)
        server.flood();
    else
        server.trickle(50);
    HttpClient client;
    client.setNode(NodeAddress::fromTyped("127.0.0.1", QString::number(server.port())));
    RequestLimits limits;
    // Kept long in both rows, so that it cannot be what ends the reply: a byte every 50 ms never
    // leaves a gap of 5 seconds.
    limits.inactivityMs = 5000;
    // Each row leaves one limit to act. Trickling for 800 ms brings only some 16 bytes, far below
    // the cap; the flood gets a deadline that lies beyond the wait of 10 seconds below, so there
    // only the cap can end it in time.
    limits.deadlineMs = flood ? 20000 : 800;
    limits.maxReplyBytes = 2 * 1024 * 1024;
    client.setLimits(limits);
    QSignalSpy replies(&client, &HttpClient::responseData);
    client.get_info();
    // Well before the flood's own deadline; the failure names the limit
    // that ended the reply.
    QVERIFY(replies.wait(10000));
    // What had arrived by then is dropped: the receiver gets no partial body, and status 0 as for
    // any reply that failed.
    QCOMPARE(replies.first().at(0).toByteArray(), QByteArray());
    QCOMPARE(replies.first().at(1).toInt(), 0);
    const QString url = QString("http://127.0.0.1:%1/v1/chain/get_info").arg(server.port());
    QVERIFY2(client.lastFailure().startsWith(url + " " + failure), qPrintable(client.lastFailure()));
    QTest::qWait(100);
    QCOMPARE(replies.size(), 1);
}

// Runs the cases with a QCoreApplication, whose event loop is all that the network classes need,
// so no display is required.
QTEST_GUILESS_MAIN(ProtocolTest)
void ProtocolTest::noReplyNamesCause_data()
{
    // The error is stored as a plain int and turned back into the enum in the test, so the enum
    // needs no registration of its own.
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("expected");
    const QString url = "http://node.example:8888/v1/chain/get_info";
    QTest::newRow("refused") << int(QNetworkReply::ConnectionRefusedError) << 0
                             << url + " cannot be reached: the connection was refused (nothing listens at that port)";
    // Qt's own error text is added in brackets here, stands alone for faults without a wording of
    // their own, and is left out where the cause is already clear, as for a refused connection.
    QTest::newRow("no such host") << int(QNetworkReply::HostNotFoundError) << 0
                                  << url + " cannot be reached: the host is unreachable (the text)";
    QTest::newRow("no network") << int(QNetworkReply::UnknownNetworkError) << 0
                                << url + " cannot be reached: the host is unreachable (the text)";
    QTest::newRow("timed out") << int(QNetworkReply::TimeoutError) << 0
                               << url + " cannot be reached: it timed out, with no answer within 2.5 s";
    QTest::newRow("closed unanswered") << int(QNetworkReply::RemoteHostClosedError) << 0
                                       << url + " answered nothing: it closed the connection without a reply";
    // No network error at all: the node did answer, but with an empty body, so the text gives the
    // status in place of a fault.
    QTest::newRow("status, no body") << int(QNetworkReply::NoError) << 204
                                     << url + " answered nothing: HTTP 204 with an empty body";
    QTest::newRow("another fault") << int(QNetworkReply::SslHandshakeFailedError) << 0
                                   << url + " cannot be reached: the text";
}

void ProtocolTest::noReplyNamesCause()
{
    QFETCH(int, error);
    QFETCH(int, status);
    QFETCH(QString, expected);
    // A static function of its arguments, tested without a network. The 2500 is the time limit in
    // milliseconds, which the timeout text gives as 2.5 s.
    QCOMPARE(HttpClient::noReplyReason("http://node.example:8888/v1/chain/get_info", QNetworkReply::NetworkError(error),
                 "the text", status, 2500),
        expected);
}

#include "tst_protocol.moc"
