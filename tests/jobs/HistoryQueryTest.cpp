/*
 * Drives HistoryQuery against a DevNode, or a scripted LoopbackHttpServer for paging, and checks
 * which paths it asks, in what order, and what it reports. The search cases send one request chain
 * and compare the URLs from requestShown with the expected list, then look for fragments in the
 * source or reason that searched brings. Another case reuses one query object, because the
 * remembered source lives in it and changes the order of its next search. The paging case needs
 * control over totals and failures, so it builds the pages itself and checks how searched and
 * finished interleave.
 */
#include "Jobs/HistoryQuery.h"
#include "support/DevNode.h"
#include "support/LoopbackHttpServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QtTest>

// HistoryKind goes through test data columns and HistoryResult through QSignalSpy. Both hold
// values in a QVariant, which needs the type declared, and the macro has to stand at global scope.
Q_DECLARE_METATYPE(HistoryKind)
Q_DECLARE_METATYPE(HistoryResult)

namespace {

NodeAddress loopback(quint16 port)
{
    return NodeAddress::fromTyped("127.0.0.1", QString::number(port));
}

// Where the history API points in a case: at the node itself, at the
// node's separate history port, or at a port where nothing listens.
enum class HistoryAt { Node, HistoryPort, Closed };

} // namespace

// Kept apart from the other declarations because it can only follow the enum, and must stand
// outside the unnamed namespace that holds it.
Q_DECLARE_METATYPE(HistoryAt)

// Transactions and servants searched against the simulated node in each of
// its history setups: which source answers, what was tried, and that the
// answer is remembered.
class HistoryQueryTest : public QObject {
    Q_OBJECT

private slots:
    // QSignalSpy looks up a signal's argument types when it is built, so HistoryResult has to be
    // registered before a case spies on searched.
    void initTestCase() { qRegisterMetaType<HistoryResult>(); }
    void searchFindsTheSource_data();
    void searchFindsTheSource();
    void answeringSourceIsAskedFirstNextTime();
    void allReadsPageAfterPage_data();
    void allReadsPageAfterPage();
};

// Ports are known only once the node runs, so expected texts hold the words NODE, HISTORY and
// CLOSED, which the test replaces with the real numbers. The asked column lists failed tries too:
// its last entry is the source that answered, or the one at which the search gave up.
void HistoryQueryTest::searchFindsTheSource_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<HistoryAt>("historyAt");
    QTest::addColumn<HistoryKind>("kind");
    QTest::addColumn<QString>("account");
    QTest::addColumn<bool>("ok");
    // The paths asked, in order.
    QTest::addColumn<QStringList>("asked");
    // Parts of the source line (answered) or the reason (failed).
    QTest::addColumn<QStringList>("says");

    const QStringList today {"--profile", "today"};
    // With a history port of its own, the node no longer serves Hyperion on its main port. That is
    // why the rows using old with HistoryAt::Node fall through to the 2018 plugin, while the row
    // with the bare 2018 profile gets its answer from Hyperion v1.
    const QStringList todayWithHistory = today + QStringList {"--history-port", "0"};
    const QStringList old {"--profile", "2018", "--history-port", "0"};
    const auto tx = HistoryKind::Transactions;
    const auto servants = HistoryKind::Servants;
    const QString v2 = "/v2/history/get_actions";
    const QString v1 = "/v1/history/get_actions";
    const QString plugin = "/v1/account_history/get_transactions";
    const QString authorizers = "/v1/chain/get_accounts_by_authorizers";
    const QString controlled = "/v1/history/get_controlled_accounts";
    const QString pluginControlled = "/v1/account_history/get_controlled_accounts";

    QTest::newRow("today, Hyperion on the node's port") << today << HistoryAt::Node << tx << "eosio" << true
                                                        << QStringList {v2} << QStringList {"Hyperion v2 get_actions"};
    QTest::newRow("today, Hyperion on its own port")
        << todayWithHistory << HistoryAt::HistoryPort << tx << "eosio" << true << QStringList {v2}
        << QStringList {"Hyperion v2 get_actions", ":HISTORY" + v2};
    // A reset connection says nothing about the account, so the search moves on to v1. Compare the
    // refused name below, where the first reply ends it.
    QTest::newRow("today, Hyperion v2 unreachable, v1 answers")
        << today + QStringList {"--fault", "reset:" + v2} << HistoryAt::Node << tx << "eosio" << true
        << QStringList {v2, v1} << QStringList {"Hyperion v1 get_actions"};
    QTest::newRow("2018 plugin") << old << HistoryAt::Node << tx << "eosio" << true << QStringList {v2, v1, plugin}
                                 << QStringList {"account_history get_transactions (2018)"};
    // The two Hyperion sources fail to connect at the closed port, while the plugin is asked at
    // the node itself and gets a 404 under today's profile. The reason has to account for each try
    // with its own address and error.
    QTest::newRow("history API down") << today << HistoryAt::Closed << tx << "eosio" << false
                                      << QStringList {v2, v1, plugin}
                                      << QStringList {"No history source answered",
                                             "Hyperion v2 get_actions at http://127.0.0.1:CLOSED" + v2,
                                             "connection failed", "Hyperion v1 get_actions",
                                             "get_transactions (2018) at http://127.0.0.1:NODE",
                                             "not found (HTTP 404)"};
    // An HTTP 400 about the name is a verdict on the input, which another source could not better,
    // so asked stops at v2 and the reason carries the server's words.
    QTest::newRow("Hyperion refuses the name: no other source asked")
        << today << HistoryAt::Node << tx << "Not.A.Name" << false << QStringList {v2}
        << QStringList {"Hyperion v2 get_actions", "failed: HTTP 400", "account name"};
    // The history address is a different port here, yet the source line must name the node's: this
    // query belongs to the chain API and not to history.
    QTest::newRow("servants, today: the node's account queries")
        << todayWithHistory << HistoryAt::HistoryPort << servants << "eosio" << true << QStringList {authorizers}
        << QStringList {"get_accounts_by_authorizers at http://127.0.0.1:NODE"};
    QTest::newRow("servants, 2018 node with Hyperion")
        << QStringList {"--profile", "2018"} << HistoryAt::Node << servants << "eosio" << true
        << QStringList {authorizers, controlled} << QStringList {"Hyperion v1 get_controlled_accounts"};
    QTest::newRow("servants, 2018 plugin") << old << HistoryAt::Node << servants << "eosio" << true
                                           << QStringList {authorizers, controlled, pluginControlled}
                                           << QStringList {"account_history get_controlled_accounts (2018)"};
    // The same three paths as in the row above, but the second now fails by connection at the
    // closed port. The plugin still answers because it is asked at the node's address.
    QTest::newRow("servants, history API down, 2018 plugin still on the node")
        << old << HistoryAt::Closed << servants << "eosio" << true
        << QStringList {authorizers, controlled, pluginControlled} << QStringList {"(2018)"};
}

void HistoryQueryTest::searchFindsTheSource()
{
    QFETCH(QStringList, options);
    QFETCH(HistoryAt, historyAt);
    QFETCH(HistoryKind, kind);
    QFETCH(QString, account);
    QFETCH(bool, ok);
    QFETCH(QStringList, asked);
    QFETCH(QStringList, says);

    DevNode node;
    QVERIFY2(node.start(options), qPrintable(node.error()));
    // Taken for each row, not only the Closed ones, because the CLOSED placeholder is filled in
    // unconditionally below.
    const quint16 closed = LoopbackHttpServer::closedPort();
    const quint16 historyPort = historyAt == HistoryAt::Node ? node.port()
        : historyAt == HistoryAt::HistoryPort                ? node.historyPort()
                                                             : closed;

    HistoryQuery query(kind);
    query.setTransferTimeout(5000);
    // Both connections are made before send, so that a request shown while send is still running
    // is recorded as well.
    QStringList requests;
    connect(&query, &HistoryQuery::requestShown, this, [&requests](const QString& r) { requests << r; });
    QList<HistoryResult> results;
    connect(&query, &HistoryQuery::searched, this, [&results](const HistoryResult& r) { results << r; });
    query.send(loopback(node.port()), loopback(historyPort), account, 0);
    // Three sources at 5000 ms each fit into these 15000 ms, so even a search in which each try
    // times out can still report.
    QTRY_COMPARE_WITH_TIMEOUT(results.size(), 1, 15000);

    QStringList paths;
    for (const QString& request : requests)
        paths << QUrl(request.section(' ', 1, 1).section('\n', 0, 0)).path();
    QCOMPARE(paths, asked);
    const HistoryResult& result = results.first();
    QCOMPARE(result.ok, ok);
    const QString text = ok ? result.source : result.reason;
    // Each part is a copy because replace edits it in place. The replacement is case-sensitive, so
    // in ":HISTORY/v2/history/get_actions" the port word changes and the path's own "history"
    // stays.
    for (QString part : says) {
        part.replace("NODE", QString::number(node.port()))
            .replace("HISTORY", QString::number(node.historyPort()))
            .replace("CLOSED", QString::number(closed));
        QVERIFY2(text.contains(part), qPrintable(text + "\n lacks: " + part));
    }
    // Only a search that was answered may leave a source behind; after a failure nothing is
    // remembered, and the next search has no preferred start.
    QCOMPARE(query.remembered().has_value(), ok);
    if (ok)
        QVERIFY(!result.reply.isEmpty());
}

// Three searches on one query object: the first finds the plugin the long way, the second must go
// straight to it, and the third finds it gone. A new object for each search would lose what is
// being tested.
void HistoryQueryTest::answeringSourceIsAskedFirstNextTime()
{
    DevNode node;
    QVERIFY2(node.start({"--profile", "2018", "--history-port", "0"}), qPrintable(node.error()));
    HistoryQuery query(HistoryKind::Transactions);
    QStringList requests;
    connect(&query, &HistoryQuery::requestShown, this, [&requests](const QString& r) { requests << r; });
    QSignalSpy finished(&query, &HistoryQuery::searched);

    query.send(loopback(node.port()), loopback(node.port()), "eosio", 0);
    QVERIFY(finished.wait(15000));
    // Hyperion v2, Hyperion v1 and then the plugin, as in the "2018 plugin" row above.
    QCOMPARE(requests.size(), 3);
    requests.clear();
    // A different account shows that the source is remembered and not the reply: the single
    // request must carry the new name.
    query.send(loopback(node.port()), loopback(node.port()), "eosio.token", 0);
    QVERIFY(finished.wait(15000));
    QCOMPARE(requests.size(), 1);
    QVERIFY(requests.first().contains("/v1/account_history/get_transactions"));
    // The space after the colon matters, since this matches the request as text and compact JSON
    // would not fit.
    QVERIFY(requests.first().contains("\"account_name\": \"eosio.token\""));

    // Gone from where it was: the search starts over in order.
    requests.clear();
    const quint16 closed = LoopbackHttpServer::closedPort();
    query.send(loopback(closed), loopback(closed), "eosio", 0);
    QVERIFY(finished.wait(15000));
    // The remembered plugin comes first although the address has changed. Three requests in all,
    // not four, so the restart does not add a second try of the plugin to the two other sources.
    QCOMPARE(requests.size(), 3);
    QVERIFY(requests.first().contains("/v1/account_history/get_transactions"));
}

void HistoryQueryTest::allReadsPageAfterPage_data()
{
    QTest::addColumn<int>("refusedSkip");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QList<int>>("pages");
    // Skips start at 0, so a refusedSkip of -1 never matches and no page is refused. A total of
    // 2500 then splits into 1000, 1000 and 500.
    QTest::newRow("up to the total") << -1 << true << QList<int> {1000, 1000, 500};
    // The first page arrives, the request with skip=1000 gets the error, and the failure is itself
    // brought as a result without actions: hence the 0.
    QTest::newRow("a later page refused") << 1000 << false << QList<int> {1000, 0};
}

// Pages of a thousand by skip from the source that answered the first,
// each brought as it is read, until the total is read or a page fails;
// the last comes after finished, and only it carries the reply.
void HistoryQueryTest::allReadsPageAfterPage()
{
    QFETCH(int, refusedSkip);
    QFETCH(bool, ok);
    QFETCH(QList<int>, pages);
    constexpr int total = 2500;
    LoopbackHttpServer server;
    QStringList asked;
    // Serves a made-up history of 2500 actions, cut by the skip and limit asked for, and notes
    // each query string. It captures locals by reference, so they have to outlive the requests;
    // the waiting below stays within this function.
    server.route("/v2/history/get_actions", [&](const LoopbackHttpServer::Request& request) {
        // The request path has no scheme or host, so a dummy one is put in front to let QUrl split
        // off the query.
        const QUrlQuery query(QUrl::fromEncoded("http://x" + request.path).query());
        asked << query.toString();
        const int skip = query.queryItemValue("skip").toInt();
        if (skip == refusedSkip)
            return qMakePair(
                500, QByteArray(R"({"statusCode":500,"error":"Internal Server Error","message":"closed"})"));
        QJsonArray actions;
        // For skip=2000 and limit=1000 the bound is min(2500, 3000), which gives actions 2000 to
        // 2499. Using the index as trx_id lets the end of the test tell which action came last.
        for (int i = skip; i < qMin(total, skip + query.queryItemValue("limit").toInt()); ++i)
            actions.append(QJsonObject {{"timestamp", "2026-01-01T00:00:00.000"}, {"trx_id", QString::number(i)},
                {"act", QJsonObject {{"account", "eosio.token"}, {"name", "transfer"}, {"data", QJsonObject()}}}});
        // The total is that of the whole history and is the same on each page, so the job can tell
        // from it when to stop.
        const QJsonObject reply {{"total", QJsonObject {{"value", total}, {"relation", "eq"}}}, {"actions", actions}};
        return qMakePair(200, QJsonDocument(reply).toJson(QJsonDocument::Compact));
    });
    HistoryQuery query(HistoryKind::Transactions);
    QList<int> read;
    QList<bool> lasts;
    HistoryResult end;
    QSignalSpy finished(&query, &NodeJob::finished);
    connect(&query, &HistoryQuery::searched, this, [&](const HistoryResult& result) {
        // Earlier pages must come while the job runs and the last one after finished. A failed
        // QCOMPARE returns from this lambda only, before lasts grows, so on the last page it would
        // also make the wait below run out.
        QCOMPARE(finished.size(), result.last ? 1 : 0);
        read << result.page.actions.size();
        lasts << result.last;
        end = result;
    });
    const NodeAddress at = loopback(server.port());
    query.sendAll(at, at, "alice");
    QTRY_VERIFY_WITH_TIMEOUT(!lasts.isEmpty() && lasts.last(), 10000);

    QCOMPARE(read, pages);
    QCOMPARE(lasts.count(true), 1);
    QCOMPARE(end.ok, ok);
    QCOMPARE(end.reply.isEmpty(), false);
    QCOMPARE(asked.first(), QString("account=alice&limit=1000&skip=0"));
    // asked grows only in the v2 handler, while paths() covers the server as a whole. Equal sizes
    // show that no other path was tried, even after the refused page.
    QCOMPARE(asked.size(), pages.size());
    QCOMPARE(server.paths().size(), pages.size());
    // A failure must name the source and pass on the server's message "closed". A full read must
    // end with action 2499, which shows that the last page is the one delivered last.
    if (!ok)
        QVERIFY2(
            end.reason.contains("Hyperion v2 get_actions") && end.reason.contains("closed"), qPrintable(end.reason));
    else
        QCOMPARE(
            historyAction(end.page.actions.at(end.page.actions.size() - 1)).transactionId, QString::number(total - 1));
}

// The jobs need an event loop for their network traffic but no windows, so a QCoreApplication is
// enough.
QTEST_GUILESS_MAIN(HistoryQueryTest)
#include "HistoryQueryTest.moc"
