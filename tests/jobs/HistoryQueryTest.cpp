#include "Jobs/HistoryQuery.h"
#include "support/DevNode.h"
#include "support/LoopbackHttpServer.h"

#include <QSignalSpy>
#include <QtTest>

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

Q_DECLARE_METATYPE(HistoryAt)

// Transactions and servants searched against the simulated node in each of
// its history setups: which source answers, what was tried, and that the
// answer is remembered.
class HistoryQueryTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qRegisterMetaType<HistoryResult>(); }
    void searchFindsTheSource_data();
    void searchFindsTheSource();
    void answeringSourceIsAskedFirstNextTime();
};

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
    QTest::newRow("today, Hyperion v2 unreachable, v1 answers")
        << today + QStringList {"--fault", "reset:" + v2} << HistoryAt::Node << tx << "eosio" << true
        << QStringList {v2, v1} << QStringList {"Hyperion v1 get_actions"};
    QTest::newRow("2018 plugin") << old << HistoryAt::Node << tx << "eosio" << true << QStringList {v2, v1, plugin}
                                 << QStringList {"account_history get_transactions (2018)"};
    QTest::newRow("history API down") << today << HistoryAt::Closed << tx << "eosio" << false
                                      << QStringList {v2, v1, plugin}
                                      << QStringList {"No history source answered",
                                             "Hyperion v2 get_actions at http://127.0.0.1:CLOSED" + v2,
                                             "connection failed", "Hyperion v1 get_actions",
                                             "get_transactions (2018) at http://127.0.0.1:NODE",
                                             "not found (HTTP 404)"};
    QTest::newRow("Hyperion refuses the name: no other source asked")
        << today << HistoryAt::Node << tx << "Not.A.Name" << false << QStringList {v2}
        << QStringList {"Hyperion v2 get_actions", "failed: HTTP 400", "account name"};
    QTest::newRow("servants, today: the node's account queries")
        << todayWithHistory << HistoryAt::HistoryPort << servants << "eosio" << true << QStringList {authorizers}
        << QStringList {"get_accounts_by_authorizers at http://127.0.0.1:NODE"};
    QTest::newRow("servants, 2018 node with Hyperion")
        << QStringList {"--profile", "2018"} << HistoryAt::Node << servants << "eosio" << true
        << QStringList {authorizers, controlled} << QStringList {"Hyperion v1 get_controlled_accounts"};
    QTest::newRow("servants, 2018 plugin") << old << HistoryAt::Node << servants << "eosio" << true
                                           << QStringList {authorizers, controlled, pluginControlled}
                                           << QStringList {"account_history get_controlled_accounts (2018)"};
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
    const quint16 closed = LoopbackHttpServer::closedPort();
    const quint16 historyPort = historyAt == HistoryAt::Node ? node.port()
        : historyAt == HistoryAt::HistoryPort                ? node.historyPort()
                                                             : closed;

    HistoryQuery query(kind);
    query.setTransferTimeout(5000);
    QStringList requests;
    connect(&query, &HistoryQuery::requestShown, this, [&requests](const QString& r) { requests << r; });
    QList<HistoryResult> results;
    connect(&query, &HistoryQuery::searched, this, [&results](const HistoryResult& r) { results << r; });
    query.send(loopback(node.port()), loopback(historyPort), account, 0);
    QTRY_COMPARE_WITH_TIMEOUT(results.size(), 1, 15000);

    QStringList paths;
    for (const QString& request : requests)
        paths << QUrl(request.section(' ', 1, 1).section('\n', 0, 0)).path();
    QCOMPARE(paths, asked);
    const HistoryResult& result = results.first();
    QCOMPARE(result.ok, ok);
    const QString text = ok ? result.source : result.reason;
    for (QString part : says) {
        part.replace("NODE", QString::number(node.port()))
            .replace("HISTORY", QString::number(node.historyPort()))
            .replace("CLOSED", QString::number(closed));
        QVERIFY2(text.contains(part), qPrintable(text + "\n lacks: " + part));
    }
    QCOMPARE(query.remembered().has_value(), ok);
    if (ok)
        QVERIFY(!result.reply.isEmpty());
}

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
    QCOMPARE(requests.size(), 3);
    requests.clear();
    query.send(loopback(node.port()), loopback(node.port()), "eosio.token", 0);
    QVERIFY(finished.wait(15000));
    QCOMPARE(requests.size(), 1);
    QVERIFY(requests.first().contains("/v1/account_history/get_transactions"));
    QVERIFY(requests.first().contains("\"account_name\": \"eosio.token\""));

    // Gone from where it was: the search starts over in order.
    requests.clear();
    const quint16 closed = LoopbackHttpServer::closedPort();
    query.send(loopback(closed), loopback(closed), "eosio", 0);
    QVERIFY(finished.wait(15000));
    QCOMPARE(requests.size(), 3);
    QVERIFY(requests.first().contains("/v1/account_history/get_transactions"));
}

QTEST_GUILESS_MAIN(HistoryQueryTest)
#include "HistoryQueryTest.moc"
