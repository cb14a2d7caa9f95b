/*
 * Checks how replies from several history sources, and a node's account reply, become the values
 * shown to the user. A source's reply is first judged as answered, absent or failed, then read
 * into a page of actions or servants, whose raw actions historyAction turns into display fields.
 * Other tests check the request sent for a given page, the cutting of long action data and the
 * account summary. The sample replies below are shared by several tables, so changing one changes
 * the expected rows that quote it.
 */
#include "Jobs/AccountSummary.h"
#include "Jobs/HistorySources.h"
#include "Jobs/SourceReply.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

// Both enums are table columns, and QTest stores those through QVariant, which needs these
// declarations at global scope.
Q_DECLARE_METATYPE(HistorySource)
Q_DECLARE_METATYPE(SourceAnswer)

namespace {

// The total of 21 is one more than a page of 20, so this reply has a further page although it
// lists a single action.
const char* const v2Reply = R"({"total": {"value": 21, "relation": "eq"}, "actions": [
    {"timestamp": "2026-12-21T10:00:01.000", "trx_id": "ab12", "act": {"account": "eosio.token", "name": "transfer",
     "authorization": [{"actor": "alice", "permission": "active"}],
     "data": {"from": "alice", "to": "bob", "quantity": "1.0000 SYS", "memo": "hi"}}}]})";
// Unlike v2, the transaction id and act sit inside action_trace, the time is called block_time,
// there is no total, and the action's data is a hex string instead of an object.
const char* const v1Reply = R"({"last_irreversible_block": 9, "actions": [
    {"account_action_seq": 0, "block_time": "2026-12-21T10:00:02.000", "action_trace": {"trx_id": "cd34",
     "act": {"account": "eosio", "name": "newaccount", "authorization": [{"actor": "eosio", "permission": "active"}],
     "data": "0011aa"}}}]})";
// Transactions run from oldest to newest and carry no time. The newest one holds two actions, so
// two transactions make three rows.
const char* const accountHistoryReply = R"({"time_limit_exceeded_error": false, "transactions": [
    {"seq_num": 0, "transaction_id": "old1", "transaction": {"actions": [
      {"account": "eosio.token", "name": "issue", "authorization": [{"actor": "eosio", "permission": "active"}], "data": {}}]}},
    {"seq_num": 1, "transaction_id": "new2", "transaction": {"actions": [
      {"account": "eosio.token", "name": "transfer", "authorization": [{"actor": "bob", "permission": "active"}], "data": {"memo": "x"}},
      {"account": "eosio", "name": "updateauth", "authorization": [], "data": {}}]}}]})";
// A refusal by the chain itself: the endpoint exists, so this must count as failed and not as
// absent.
const char* const nodeError = R"({"code": 500, "message": "Internal Service Error", "error": {"code": 3010001,
    "name": "name_type_exception", "what": "Invalid name", "details": [{"message": "Name not properly normalized"}]}})";
// The same envelope as nodeError, but its code 404 and "Unknown Endpoint" mean that the node does
// not offer the endpoint.
const char* const nodeNotFound = R"({"code": 404, "message": "Not Found", "error": {"code": 0, "name": "exception",
    "what": "unspecified", "details": [{"message": "Unknown Endpoint"}]}})";
// "error" is a plain string here and the useful text is in the outer "message", so the reason has
// to be taken from a different place than in a node's error.
const char* const hyperionInvalid = R"({"statusCode": 400, "code": "FST_ERR_VALIDATION", "error": "Bad Request",
    "message": "body/account_name must match the format of an account name"})";
const char* const hyperionNoRoute = R"({"statusCode": 404, "error": "Not Found",
    "message": "Route POST:/v1/history/get_actions not found"})";

// An account_history reply with count transactions of one action each,
// transaction_id "t<seq>".
QJsonObject accountHistoryWith(int count)
{
    // seq_num rises with i, so the list is oldest first like the sample above, and the highest
    // number has to come out on top.
    QJsonArray transactions;
    for (int i = 0; i < count; ++i) {
        const QJsonObject act {{"account", "eosio.token"}, {"name", "transfer"}, {"data", QJsonObject()}};
        transactions.append(QJsonObject {{"seq_num", i}, {"transaction_id", QStringLiteral("t%1").arg(i)},
            {"transaction", QJsonObject {{"actions", QJsonArray {act}}}}});
    }
    return {{"transactions", transactions}};
}

} // namespace

// The tables cover the shapes of single replies; the slots without a table build larger inputs in
// code to test paging, merging and cutting.
class HistoryTest : public QObject {
    Q_OBJECT

private slots:
    void judgesSourceReply_data();
    void judgesSourceReply();
    void readsEachSourceShape_data();
    void readsEachSourceShape();
    void asksForThePage_data();
    void asksForThePage();
    void accountHistoryPagedNewestFirst();
    void longDataIsCut();
    void manyServantsMerge();
    void parsesAccountSummary_data();
    void parsesAccountSummary();
};

// Absent means that the source is not offered there or gave nothing usable; Failed means that it
// is there and refused the request. The last column holds just a part of the reason, so the rest
// of the wording may change.
void HistoryTest::judgesSourceReply_data()
{
    QTest::addColumn<HistorySource>("source");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<SourceAnswer>("answer");
    QTest::addColumn<QString>("reasonPart");

    const auto v2 = HistorySource::HyperionV2Actions;
    const auto v1 = HistorySource::HyperionV1Actions;
    QTest::newRow("answer") << v2 << 200 << QByteArray(v2Reply) << SourceAnswer::Answered << "";
    // An empty list is still an answer: no authorizers found is a result, not a missing source.
    QTest::newRow("authorizers answer") << HistorySource::NodeAuthorizers << 200 << QByteArray(R"({"accounts": []})")
                                        << SourceAnswer::Answered << "";
    QTest::newRow("no reply") << v2 << 0 << QByteArray() << SourceAnswer::Absent << "connection failed";
    QTest::newRow("node unknown endpoint") << v1 << 404 << QByteArray(nodeNotFound) << SourceAnswer::Absent << "404";
    QTest::newRow("hyperion no route") << v1 << 404 << QByteArray(hyperionNoRoute) << SourceAnswer::Absent << "404";
    // The 404 in the body outweighs the HTTP status 200, and the reason must name 404.
    QTest::newRow("404 passed on with 200") << v1 << 200 << QByteArray(nodeNotFound) << SourceAnswer::Absent << "404";
    QTest::newRow("gateway page") << v2 << 502 << QByteArray("<html>Bad Gateway</html>") << SourceAnswer::Absent
                                  << "HTTP 502";
    // Valid JSON under status 200, but with "transactions" where v2 has "actions", so it cannot be
    // an answer from this source.
    QTest::newRow("other source's shape")
        << v2 << 200 << QByteArray(R"({"transactions": []})") << SourceAnswer::Absent << "HTTP 200";
    QTest::newRow("node error") << v2 << 500 << QByteArray(nodeError) << SourceAnswer::Failed
                                << "HTTP 500: Name not properly normalized";
    // Failed here too, because the error object is found whatever the HTTP status says.
    QTest::newRow("node error passed on with 200")
        << v2 << 200 << QByteArray(nodeError) << SourceAnswer::Failed << "Name not properly normalized";
    // The reason gives the status and Hyperion's own message, so the user sees which field was
    // refused.
    QTest::newRow("hyperion refuses") << v1 << 400 << QByteArray(hyperionInvalid) << SourceAnswer::Failed
                                      << "HTTP 400: body/account_name must match";
}

void HistoryTest::judgesSourceReply()
{
    QFETCH(HistorySource, source);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, reasonPart);
    const SourceOutcome outcome = judgeSourceReply(source, status, body, 0);
    QTEST(outcome.answer, "answer");
    QVERIFY2(outcome.reason.contains(reasonPart), qPrintable(outcome.reason));
}

// firstRow lists time, transaction id, action, actor and data summary in the order
// readsEachSourceShape() collects them. It stays empty for sources that return accounts instead of
// actions.
void HistoryTest::readsEachSourceShape_data()
{
    QTest::addColumn<HistorySource>("source");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QStringList>("firstRow");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("hasMore");
    QTest::addColumn<QStringList>("servants");

    // The summary's keys come out in alphabetical order, from, memo, quantity, to, and not in the
    // reply's order, because QJsonObject sorts them.
    QTest::newRow("hyperion v2") << HistorySource::HyperionV2Actions << QByteArray(v2Reply)
                                 << QStringList {"2026-12-21T10:00:01.000", "ab12", "eosio.token::transfer", "alice",
                                        R"({"from":"alice","memo":"hi","quantity":"1.0000 SYS","to":"bob"})"}
                                 << 1 << true << QStringList();
    // A key only a parser reads: the actions are written out again.
    QTest::newRow("hyperion v2, its list named with an escape")
        << HistorySource::HyperionV2Actions << QByteArray(v2Reply).replace("\"actions\"", "\"\\u0061ctions\"")
        << QStringList {"2026-12-21T10:00:01.000", "ab12", "eosio.token::transfer", "alice",
               R"({"from":"alice","memo":"hi","quantity":"1.0000 SYS","to":"bob"})"}
        << 1 << true << QStringList();
    // Data that is a hex string is shown as it is, without quotes. With one action and no total
    // there is no further page.
    QTest::newRow("hyperion v1") << HistorySource::HyperionV1Actions << QByteArray(v1Reply)
                                 << QStringList {"2026-12-21T10:00:02.000", "cd34", "eosio::newaccount", "eosio",
                                        "0011aa"}
                                 << 1 << false << QStringList();
    // Newest first applies to transactions: new2 comes before old1, but within new2 the actions
    // keep their order, so transfer leads updateauth. The time is empty because the reply has
    // none.
    QTest::newRow("2018 plugin, newest first, one row per action")
        << HistorySource::AccountHistoryTransactions << QByteArray(accountHistoryReply)
        << QStringList {"", "new2", "eosio.token::transfer", "bob", R"({"memo":"x"})"} << 3 << false << QStringList();
    // carol appears twice, through two permissions, and comes before bob in the reply; the result
    // lists her once and in sorted order.
    QTest::newRow("authorizers, each account once") << HistorySource::NodeAuthorizers << QByteArray(R"({"accounts": [
            {"account_name": "carol", "permission_name": "owner", "authorizing_account": {"actor": "alice", "permission": "active"}},
            {"account_name": "bob", "permission_name": "active", "authorizing_account": {"actor": "alice", "permission": "active"}},
            {"account_name": "carol", "permission_name": "active", "authorizing_account": {"actor": "alice", "permission": "owner"}}]})")
                                                    << QStringList() << 0 << false << QStringList {"bob", "carol"};
    QTest::newRow("controlled accounts") << HistorySource::HyperionControlledAccounts
                                         << QByteArray(R"({"controlled_accounts": ["dave", "erin"]})") << QStringList()
                                         << 0 << false << QStringList {"dave", "erin"};
}

void HistoryTest::readsEachSourceShape()
{
    QFETCH(HistorySource, source);
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, firstRow);
    QFETCH(int, rows);
    // The reply is passed both as raw bytes and parsed, and the two must describe the same text.
    const auto page = readHistoryPage(source, reply, QJsonDocument::fromJson(reply).object(), 0);
    QVERIFY(page);
    QCOMPARE(page->actions.size(), rows);
    // Account sources give no actions, and first() must not be called on an empty list.
    if (rows > 0) {
        const HistoryAction first = historyAction(page->actions.first());
        QCOMPARE(QStringList({first.blockTime, first.transactionId, first.action, first.actor, first.dataSummary}),
            firstRow);
    }
    QTEST(page->hasMore, "hasMore");
    QTEST(page->servants, "servants");
}

// 200k permissions of 100k accounts: each account once, in order (its time
// against the reply's size is measured in bench/).
void HistoryTest::manyServantsMerge()
{
    // i / 2 gives each name twice in a row, and padding to six digits makes text order equal
    // number order: a000000 up to a099999, since 199999 / 2 is 99999.
    QJsonArray accounts;
    for (int i = 0; i < 200000; ++i)
        accounts.append(QJsonObject {{"account_name", QString("a%1").arg(i / 2, 6, 10, QChar('0'))}});
    const auto page =
        readHistoryPage(HistorySource::NodeAuthorizers, QByteArray(), QJsonObject {{"accounts", accounts}}, 0);
    QVERIFY(page);
    // 200000 entries at two per account leave 100000 names; a missed duplicate would raise the
    // count.
    QCOMPARE(page->servants.size(), 100000);
    QCOMPARE(page->servants.last(), QString("a099999"));
}

// A row fills either the query or the body, depending on how the source is asked. Pages count from
// 0, so the third page is 2 and skips 2 * 20 = 40 actions.
void HistoryTest::asksForThePage_data()
{
    QTest::addColumn<HistorySource>("source");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("v2 first page") << HistorySource::HyperionV2Actions << 0 << "account=alice&limit=20&skip=0"
                                   << QByteArray();
    QTest::newRow("v2 third page") << HistorySource::HyperionV2Actions << 2 << "account=alice&limit=20&skip=40"
                                   << QByteArray();
    // In v1 the start goes in "pos" and the page's length in "offset", so offset stays 20 on later
    // pages while pos moves to 40.
    QTest::newRow("v1 third page") << HistorySource::HyperionV1Actions << 2 << ""
                                   << QByteArray(R"({"account_name":"alice","offset":20,"pos":40})");
    QTest::newRow("authorizers") << HistorySource::NodeAuthorizers << 0 << ""
                                 << QByteArray(R"({"accounts":["alice"],"keys":[]})");
}

void HistoryTest::asksForThePage()
{
    QFETCH(HistorySource, source);
    QFETCH(int, page);
    QFETCH(QString, query);
    QFETCH(QByteArray, body);
    // An empty base address leaves the separator and the query; mid(1) drops the separator. For a
    // source without a query the result is empty.
    QCOMPARE(HttpClient::getUrl("", sourceQuery(source, "alice", page)).mid(1), query);
    const QByteArray sent = sourceBody(source, "alice", page);
    // Parsing and writing the body again compares its content, not its spacing or key order. An
    // empty body is kept apart, since parsing it would not give empty bytes back in each case.
    QCOMPARE(sent.isEmpty() ? QByteArray() : QJsonDocument::fromJson(sent).toJson(QJsonDocument::Compact), body);
}

// This source's whole reply is cut into pages locally. Of 25 transactions with one action each,
// page 0 holds t24 to t5 and page 1 the last five, t4 to t0.
void HistoryTest::accountHistoryPagedNewestFirst()
{
    const QJsonObject reply = accountHistoryWith(25);
    const auto first = readHistoryPage(HistorySource::AccountHistoryTransactions, QByteArray(), reply, 0);
    QVERIFY(first);
    QCOMPARE(first->actions.size(), historyPageSize);
    QCOMPARE(historyAction(first->actions.first()).transactionId, QString("t24"));
    QVERIFY(first->hasMore);
    const auto second = readHistoryPage(HistorySource::AccountHistoryTransactions, QByteArray(), reply, 1);
    QVERIFY(second);
    QCOMPARE(second->actions.size(), 5);
    QCOMPARE(historyAction(second->actions.at(4)).transactionId, QString("t0"));
    QVERIFY(!second->hasMore);
    // Page 5 would start at row 100 of 25. That must give a valid empty page without a next one,
    // not a failed read.
    const auto past = readHistoryPage(HistorySource::AccountHistoryTransactions, QByteArray(), reply, 5);
    QVERIFY(past && past->actions.isEmpty() && !past->hasMore);
}

void HistoryTest::longDataIsCut()
{
    // The full JSON would be 511 characters: 9 before the text, 500 of text and 2 to close. The
    // result must be exactly the limit long with the ellipsis counted in, so the text is cut one
    // short of the limit.
    const QString summary = dataSummary(QJsonObject {{"memo", QString(500, 'm')}});
    QCOMPARE(summary.size(), maxDataSummaryLength);
    QVERIFY(summary.startsWith("{\"memo\":\"mmm"));
    QVERIFY(summary.endsWith(QChar(0x2026)));
}

// ram is usage/quota, and net is the staked amount, the weight, then used/available/max. A "?"
// marks a number that the reply lacks, which must stay distinct from 0 and from -1.
void HistoryTest::parsesAccountSummary_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("created");
    QTest::addColumn<QStringList>("permissions");
    QTest::addColumn<QString>("ram");
    QTest::addColumn<QString>("net");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<QString>("symbol");

    // ram_usage comes as a string and must read as the number 2996. The quota shown is ram_quota,
    // 4000, not the 2600 in total_resources, while the staked amount does come from there.
    QTest::newRow("today, staked")
        << QByteArray(R"({"account_name": "alice", "created": "2026-12-21T10:00:00.000",
        "core_liquid_balance": "5.0000 SYS", "ram_quota": 4000, "ram_usage": "2996", "net_weight": 10000, "cpu_weight": 20000,
        "net_limit": {"used": 12, "available": 9988, "max": 10000}, "cpu_limit": {"used": 0, "available": 20000, "max": 20000},
        "total_resources": {"owner": "alice", "net_weight": "1.0000 SYS", "cpu_weight": "2.0000 SYS", "ram_bytes": 2600},
        "permissions": [
          {"perm_name": "owner", "parent": "", "required_auth": {"threshold": 2,
            "keys": [{"key": "EOS6MRyAjQq8ud7hVNYcfnVPJqcVpscN5So8BhtHuGYqET5GDW5CV", "weight": 1}],
            "accounts": [{"permission": {"actor": "bob", "permission": "active"}, "weight": 1}],
            "waits": [{"wait_sec": 10, "weight": 1}]}},
          {"perm_name": "active", "parent": "owner", "required_auth": {"threshold": 1, "keys": [], "accounts": [], "waits": []}}]})")
        << true << "2026-12-21T10:00:00.000"
        << QStringList {"owner/ threshold 2: EOS6MRyAjQq8ud7hVNYcfnVPJqcVpscN5So8BhtHuGYqET5GDW5CV "
                        "(weight 1) | bob@active (weight 1) | wait 10 s (weight 1)",
               "active/owner threshold 1: "}
        << "2996/4000"
        << "1.0000 SYS 10000: 12/9988/10000"
        << "5.0000 SYS"
        << "SYS";
    // -1 is kept as a number and not taken for missing. total_resources is null, so the staked
    // amount is empty and the net text begins with a space.
    QTest::newRow("genesis account, unlimited, no stake")
        << QByteArray(R"({"account_name": "eosio", "ram_quota": -1, "ram_usage": 0, "net_weight": -1, "cpu_weight": -1,
            "net_limit": {"used": 0, "available": -1, "max": -1}, "total_resources": null, "permissions": []})")
        << true << "" << QStringList() << "0/-1"
        << " -1: 0/-1/-1"
        << ""
        << "";
    // Older replies may lack members: the threshold, parent and limits are absent, and a key
    // without a weight is shown without the "(weight ...)" part.
    QTest::newRow("2018 reply, members missing")
        << QByteArray(R"({"account_name": "bob", "permissions": [
        {"perm_name": "active", "required_auth": {"keys": [{"key": "EOS6MRyAjQq8ud7hVNYcfnVPJqcVpscN5So8BhtHuGYqET5GDW5CV"}]}}]})")
        << true << "" << QStringList {"active/ threshold ?: EOS6MRyAjQq8ud7hVNYcfnVPJqcVpscN5So8BhtHuGYqET5GDW5CV"}
        << "?/?"
        << " ?: ?/?/?"
        << ""
        << "";
    // There is no liquid balance to take the symbol from, so it comes from the staked amounts; the
    // balance itself must stay empty.
    QTest::newRow("stake only in total_resources gives the symbol")
        << QByteArray(
               R"({"account_name": "carol", "total_resources": {"net_weight": "0.5000 EOS", "cpu_weight": "0.5000 EOS"}})")
        << true << "" << QStringList() << "?/?"
        << "0.5000 EOS ?: ?/?/?"
        << ""
        << "EOS";
    // Neither this reply nor the next has an account_name. Their remaining columns are filler,
    // because the test returns before reading them.
    QTest::newRow("error reply") << QByteArray(nodeError) << false << "" << QStringList() << ""
                                 << ""
                                 << ""
                                 << "";
    QTest::newRow("not an account") << QByteArray(R"({"rows": []})") << false << "" << QStringList() << ""
                                    << ""
                                    << ""
                                    << "";
}

namespace {

// Prints a missing value as "?", so the tables can tell it from a real 0.
QString number(const std::optional<long long>& value)
{
    return value ? QString::number(*value) : QStringLiteral("?");
}

// Joins keys, accounts and waits in that order with " | ". A permission with none of them ends
// right after the colon and space, as the "active/owner threshold 1: " row expects.
QString permissionLine(const PermissionSummary& p)
{
    // One arg() call with four texts replaces all places in a single pass, so a "%" inside a name
    // or key could not be taken for a placeholder.
    return QStringLiteral("%1/%2 threshold %3: %4")
        .arg(p.name, p.parent, number(p.threshold), (p.keys + p.accounts + p.waits).join(" | "));
}

} // namespace

void HistoryTest::parsesAccountSummary()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, valid);
    const QJsonObject json = QJsonDocument::fromJson(reply).object();
    const auto summary = parseAccountSummary(json);
    QCOMPARE(bool(summary), valid);
    // For a reply that is rightly refused there is no summary to look into, and going on would
    // dereference an empty optional.
    if (!summary)
        return;
    QTEST(summary->created, "created");
    QStringList permissions;
    for (const PermissionSummary& p : summary->permissions)
        permissions << permissionLine(p);
    QTEST(permissions, "permissions");
    QTEST(number(summary->ramUsage) + "/" + number(summary->ramQuota), "ram");
    const ResourceLimit& net = summary->netLimit;
    QTEST(QStringLiteral("%1 %2: %3/%4/%5")
              .arg(summary->netStaked, number(summary->netWeight), number(net.used), number(net.available),
                  number(net.max)),
        "net");
    QTEST(summary->coreBalance, "balance");
    // coreSymbol takes the reply itself, not the summary, so it is tested on the same JSON
    // independently of the parsed fields.
    QTEST(coreSymbol(json), "symbol");
}

// Starts a QCoreApplication without a GUI, so the tests can run on a machine without a display.
QTEST_GUILESS_MAIN(HistoryTest)
#include "HistoryTest.moc"
