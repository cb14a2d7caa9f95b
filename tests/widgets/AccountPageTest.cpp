/*
 * Builds an AccountFrame on its own, or a whole main window for the tab case, types into it and
 * clicks it as a user would, then compares its widgets with the requests that a simulated node or
 * a loopback server received. Widgets are found by object name, so the data tables can carry those
 * names as plain columns and one test body can serve several queries. The shared settings from
 * testSettings() decide which address a query goes to, so a case sets them before it clicks.
 * Replies come in through the event loop, which is why results are awaited with the QTRY macros.
 */
#include "Chain/NameRule.h"
#include "Wallet/EOSWalletManager.h"
#include "support/DevNode.h"
#include "support/JobWindow.h"
#include "support/LoopWatch.h"
#include "support/LoopbackHttpServer.h"
#include "support/ModalScript.h"
#include "support/ProxiedNode.h"
#include "support/ScratchWorkingDir.h"
#include "support/SecretsSent.h"
#include "support/UnlockedWallet.h"
#include "support/WidgetText.h"
#include "ui/AccountFrame.h"
#include "ui/MainWindow.h"
#include "ui/Settings.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeWidget>
#include <QUrlQuery>
#include <QtTest>

#include <functional>
#include <memory>

// The Account page's queries against the simulated node (the account with
// its summary, transactions and servants from wherever history lives), and
// the Account-tab click that reloads the create-account wallet list. Each case
// runs in a fresh working folder with a wallet store of its own.
class AccountPageTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void queryShowsRequestAndReply_data();
    void queryShowsRequestAndReply();
    void failedSecondRequestKeepsFirstReply();
    void accountSummaryShows_data();
    void accountSummaryShows();
    void summaryAsksTheAccountsNode();
    void transactionsTableShowsAndPages();
    void largeHistoryKeepsWindowResponsive();
    void allTransactionsReadIntoTable();
    void historyTabsSayWhoAnswered();
    void accountTabClickReloadsWallets();
    void failureShowsStageAndReason_data();
    void failureShowsStageAndReason();
    void cancelEndsHangingQuery_data();
    void cancelEndsHangingQuery();
    void badNameIsRefusedBeforeAnyRequest_data();
    void badNameIsRefusedBeforeAnyRequest();

private:
    // Declared before wallets, so that even without cleanup() the manager is destroyed first and
    // the folder holding its store last.
    std::unique_ptr<ScratchWorkingDir> folder;
    std::unique_ptr<EOSWalletManager> wallets;
};

// The store's path is taken from the scratch folder, so the folder has to exist before the manager
// is made. QtTest runs this before each case and each data row, so no wallet carries over from one
// row to the next.
void AccountPageTest::init()
{
    folder = std::make_unique<ScratchWorkingDir>();
    wallets = std::make_unique<EOSWalletManager>(folder->path("data"));
}

// Takes things down in the reverse order of init(): the manager goes while the folder its store
// lies in is still there.
void AccountPageTest::cleanup()
{
    wallets.reset();
    folder.reset();
}

// The first four columns are object names for findChild. The typed text is expected in the request
// under key, and replyMember has to be a top-level member of the reply. The unknown name expects
// "error", so a node's refusal has to reach the reply box just as an account does.
void AccountPageTest::queryShowsRequestAndReply_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QByteArray>("lineEdit");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QString>("replyMember");

    QTest::newRow("get account") << QByteArray("pushButtonGetAccount") << QByteArray("lineEditGetAccountName")
                                 << QByteArray("textEditGetAccountInput") << QByteArray("textEditGetAccountOutput")
                                 << "eosio.token"
                                 << "account_name" << QByteArray("/v1/chain/get_account") << "permissions";
    QTest::newRow("get account, unknown name")
        << QByteArray("pushButtonGetAccount") << QByteArray("lineEditGetAccountName")
        << QByteArray("textEditGetAccountInput") << QByteArray("textEditGetAccountOutput") << "nobody"
        << "account_name" << QByteArray("/v1/chain/get_account") << "error";
}

// Sends one query through a recording proxy and checks three things against each other: the text
// in the request box, the body that went out, and the reply box.
void AccountPageTest::queryShowsRequestAndReply()
{
    QFETCH(QByteArray, button);
    QFETCH(QByteArray, lineEdit);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, output);
    QFETCH(QString, typed);
    QFETCH(QString, key);
    QFETCH(QByteArray, path);
    QFETCH(QString, replyMember);

    ProxiedNode node;
    QVERIFY2(node.start(), qPrintable(node.error()));
    pointAt(node.port());
    const LoopbackHttpServer& proxy = node.proxy();

    AccountFrame page(testSettings(), *wallets);
    typeInto(&page, lineEdit, typed);
    QTest::mouseClick(page.findChild<QPushButton*>(button), Qt::LeftButton);

    // toJson() gives Qt's indented form, and both comparisons with it are exact. For "eosio.token"
    // the box and the body must each hold an object with the single member "account_name", with
    // the same spaces and line breaks.
    const QByteArray expected = QJsonDocument(QJsonObject {{key, typed}}).toJson();
    // Compared straight after the click with no wait, so the page has to show the request before
    // any reply can come in.
    QCOMPARE(plainText(&page, input), QString::fromUtf8(expected));
    QTRY_VERIFY_WITH_TIMEOUT(!plainText(&page, output).isEmpty(), 10000);
    // The summary's own requests follow the query's.
    QVERIFY(!proxy.requests().isEmpty());
    // Only the first request belongs to the query under test, so the list is read by index and its
    // length is left open.
    QCOMPARE(proxy.requests()[0].path, path);
    QCOMPARE(proxy.requests()[0].body, expected);

    const QJsonDocument reply = QJsonDocument::fromJson(plainText(&page, output).toUtf8());
    QVERIFY(reply.object().contains(replyMember));
    // Parsing the shown text and writing it out again must give the same text. This holds only if
    // the box has Qt's indented form with the members in sorted order, whatever layout the node
    // used.
    QCOMPARE(plainText(&page, output), QString::fromUtf8(reply.toJson()));
    QVERIFY(secretsSent(proxy.requests(), {}).isEmpty());
}

// Runs three queries on one page: the first succeeds, the second gets a 502 with an HTML body, the
// third finds nothing listening. The reply box must still hold the first reply at the end, while
// the request box has moved on to the last name.
void AccountPageTest::failedSecondRequestKeepsFirstReply()
{
    DevNode node;
    QVERIFY2(node.start(), qPrintable(node.error()));
    pointAt(node.port());

    AccountFrame page(testSettings(), *wallets);
    auto* button = page.findChild<QPushButton*>("pushButtonGetAccount");
    typeInto(&page, "lineEditGetAccountName", "eosio");
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(
        plainText(&page, "textEditGetAccountOutput").contains("\"account_name\": \"eosio\""), 10000);
    const QString first = plainText(&page, "textEditGetAccountOutput");

    // A node that answers with something other than JSON, then one that is gone.
    LoopbackHttpServer broken;
    broken.answer(502, "<html><body>Bad Gateway</body></html>");
    pointAt(broken.port());
    typeInto(&page, "lineEditGetAccountName", "eosio.token");
    QTest::mouseClick(button, Qt::LeftButton);
    // Waiting for the request itself shows that the second query really reached the broken server,
    // which an enabled button alone would not tell.
    QTRY_COMPARE_WITH_TIMEOUT(broken.requests().size(), 1, 10000);
    // The button is off while a query runs.
    QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), 10000);
    pointAt(LoopbackHttpServer::closedPort());
    typeInto(&page, "lineEditGetAccountName", "nobody");
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), 10000);

    // The two boxes now belong to different queries: the request is the one for "nobody", the
    // reply the one for "eosio".
    QVERIFY(plainText(&page, "textEditGetAccountInput").contains("\"account_name\": \"nobody\""));
    QCOMPARE(plainText(&page, "textEditGetAccountOutput"), first);
}

namespace {

// The tree's lines as "item: value", children indented by two spaces.
QStringList treeLines(const QTreeWidget* tree)
{
    QStringList lines;
    // A std::function rather than auto, because the lambda calls itself by name and so needs a
    // type that is known before its body. It catches lines and itself by reference, which is fine
    // as it is used only inside this function.
    std::function<void(const QTreeWidgetItem*, const QString&)> walk = [&](const QTreeWidgetItem* item,
                                                                           const QString& indent) {
        for (int i = 0; i < item->childCount(); ++i) {
            const QTreeWidgetItem* child = item->child(i);
            lines << indent + child->text(0) + ": " + child->text(1);
            // A child's own children follow it directly, two spaces deeper. "Permissions: 2" is
            // thus followed by "  owner: threshold 1", and that by "    key: ...", the order and
            // the indents the expected lists are written in.
            walk(child, indent + "  ");
        }
    };
    // The invisible root only starts the walk and adds no line, so top-level items come out
    // without an indent.
    walk(tree->invisibleRootItem(), QString());
    return lines;
}

// The name has to be the object name of a QLabel somewhere below root, since the pointer found is
// used at once.
QString labelText(QWidget* root, const char* name)
{
    return root->findChild<QLabel*>(name)->text();
}

} // namespace

// The lines column lists lines that must be present, in any order, and leaves room for others, so
// a row names just what sets its profile apart. The paths column is stricter: the test compares it
// with the whole list of requests, and all three rows expect the same three paths.
void AccountPageTest::accountSummaryShows_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("paths");

    const QString key = "EOS6MRyAjQq8ud7hVNYcfnVPJqcVpscN5So8BhtHuGYqET5GDW5CV (weight 1)";
    // The leading spaces are part of the expected text, as treeLines() writes them: two for a
    // permission, four for its parent and its keys. A change of nesting in the tree therefore
    // fails here even if the words stay the same.
    const QStringList permissions {"Permissions: 2", "  owner: threshold 1", "    key: " + key, "  active: threshold 1",
        "    parent: owner", "    key: " + key};
    const QStringList all {"/v1/chain/get_account", "/v1/chain/get_currency_balance", "/v1/chain/get_raw_abi"};
    QTest::newRow("today, genesis account with a contract") << "today"
                                                            << "eosio"
                                                            << permissions +
            QStringList {"RAM: 2996 bytes used of unlimited",
                "NET: staked unlimited; used 0 bytes of unlimited, unlimited available",
                "Core balance: 1000000000.0000 SYS"} << all;
    QTest::newRow("today, no balance") << "today"
                                       << "eosio.token" << QStringList {"Core balance: none"} << all;
    QTest::newRow("2018: balance from get_account, no stake members")
        << "2018"
        << "eosio.token" << QStringList {"Core balance: not given", "RAM: 0 bytes used of unlimited"} << all;
}

// Puts a recording proxy in front of a node of the row's profile, so that both the drawn summary
// and the requests behind it can be checked.
void AccountPageTest::accountSummaryShows()
{
    QFETCH(QString, profile);
    QFETCH(QString, account);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, paths);

    DevNode node;
    QVERIFY2(node.start({"--profile", profile}), qPrintable(node.error()));
    LoopbackHttpServer proxy;
    proxy.forwardTo(node.port());
    pointAt(proxy.port());
    AccountFrame page(testSettings(), *wallets);
    typeInto(&page, "lineEditGetAccountName", account);
    QTest::mouseClick(page.findChild<QPushButton*>("pushButtonGetAccount"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(proxy.requests().size(), 3, 10000);
    auto* tree = page.findChild<QTreeWidget*>("treeWidgetAccountSummary");
    // The third request reaching the proxy does not mean that its reply has been drawn. The
    // contract line is awaited as the sign that the summary is there, and the tree is read only
    // after that.
    QTRY_VERIFY_WITH_TIMEOUT(treeLines(tree).filter("Contract: code hash ").size() == 1, 10000);

    const QStringList shown = treeLines(tree);
    QVERIFY2(shown.contains("Account: " + account), qPrintable(shown.join('\n')));
    // The creation time is checked for its shape alone, four digits, two and two followed by T,
    // and for appearing exactly once.
    QVERIFY(shown.filter(QRegularExpression("^Created: \\d{4}-\\d\\d-\\d\\dT")).size() == 1);
    for (const QString& line : lines)
        QVERIFY2(shown.contains(line), qPrintable(shown.join('\n') + "\n lacks: " + line));
    // Compares the whole list in order, so an extra request or a different order fails as well as
    // a missing one.
    QCOMPARE(proxy.paths(), QList<QByteArray>({paths[0].toUtf8(), paths[1].toUtf8(), paths[2].toUtf8()}));
    // The raw reply is one tab away.
    QVERIFY(plainText(&page, "textEditGetAccountOutput").contains("\"account_name\": \"" + account + "\""));
}

// Another chain chosen while get_account is on its way: the summary's
// requests still go to the node that answered, never to the new one.
void AccountPageTest::summaryAsksTheAccountsNode()
{
    ProxiedNode node;
    QVERIFY2(node.start(), qPrintable(node.error()));
    pointAt(node.port());
    // Stands for the newly chosen chain. It answers with an error and records what it is asked, so
    // a request that strays here shows up in the final check.
    LoopbackHttpServer other;
    other.answer(500, R"({"code":500,"message":"the other chain"})");
    // Changes the settings as soon as get_account reaches the proxy. A page that read the node's
    // address again for its second and third request would find the other server's port there.
    connect(&node.proxy(), &LoopbackHttpServer::requestArrived, this, [&](const QByteArray& path) {
        if (path == "/v1/chain/get_account")
            pointAt(other.port());
    });
    AccountFrame page(testSettings(), *wallets);
    typeInto(&page, "lineEditGetAccountName", "eosio");
    QTest::mouseClick(page.findChild<QPushButton*>("pushButtonGetAccount"), Qt::LeftButton);
    // All three requests have to arrive at the first node, get_account and the two of the summary.
    // The balance line below then shows that their replies were used too.
    QTRY_COMPARE_WITH_TIMEOUT(node.proxy().requests().size(), 3, 10000);
    auto* tree = page.findChild<QTreeWidget*>("treeWidgetAccountSummary");
    QTRY_VERIFY_WITH_TIMEOUT(treeLines(tree).contains("Core balance: 1000000000.0000 SYS"), 10000);
    QVERIFY(other.requests().isEmpty());
}

// Serves one fixed page of history and checks the table, the JSON tab and the state of the paging
// buttons before and after a step forward.
void AccountPageTest::transactionsTableShowsAndPages()
{
    QJsonArray actions;
    // The seconds count down from 59, so the list runs from newest to oldest: id0 is at 10:00:59
    // and id19 at 10:00:40. They keep two digits throughout, so the time needs no padding.
    for (int i = 0; i < 20; ++i) {
        actions.append(QJsonObject {{"timestamp", QStringLiteral("2026-12-21T10:00:%1.000").arg(59 - i)},
            {"trx_id", QStringLiteral("id%1").arg(i)},
            {"act",
                QJsonObject {{"account", "eosio.token"}, {"name", "transfer"},
                    {"authorization", QJsonArray {QJsonObject {{"actor", "alice"}, {"permission", "active"}}}},
                    {"data", QJsonObject {{"memo", "m"}}}}}});
    }
    // A total of 25 with 20 actions on the page means that one more page exists. Next has to be on
    // for page 1, where 20 is less than 25, and off for page 2, which reaches to 40.
    const QJsonObject reply {{"total", QJsonObject {{"value", 25}, {"relation", "eq"}}}, {"actions", actions}};
    LoopbackHttpServer history;
    // The server gives this same reply to the second request too. Page 2 is therefore judged by
    // its label, its request and its buttons, not by its rows.
    history.answer(200, QJsonDocument(reply).toJson());
    pointAt(history.port());

    AccountFrame page(testSettings(), *wallets);
    typeInto(&page, "lineEditGetTransactions", "alice");
    QTest::mouseClick(page.findChild<QPushButton*>("pushButtonGetTransactions"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(labelText(&page, "labelTransactionsSource").startsWith("Answered by"), 10000);

    QVERIFY(labelText(&page, "labelTransactionsSource").contains("Hyperion v2 get_actions"));
    const QAbstractItemModel* model = page.findChild<QTableView*>("tableViewTransactions")->model();
    QCOMPARE(model->rowCount(), 20);
    QStringList header;
    QStringList first;
    for (int column = 0; column < model->columnCount(); ++column) {
        header << model->headerData(column, Qt::Horizontal).toString();
        first << model->index(0, column).data().toString();
    }
    QCOMPARE(header, QStringList({"Block time", "Transaction id", "Action", "Actor", "Data"}));
    // Shows how an action becomes a row: account and name are joined by two colons, the actor
    // comes from the first authorization without its permission, and the data is written as
    // compact JSON on one line.
    QCOMPARE(
        first, QStringList({"2026-12-21T10:00:59.000", "id0", "eosio.token::transfer", "alice", "{\"memo\":\"m\"}"}));
    // The JSON is written off the GUI thread, a moment after the table.
    QTRY_COMPARE_WITH_TIMEOUT(
        QJsonDocument::fromJson(plainText(&page, "textEditGetTransactionsOutput").toUtf8()).object(), reply, 10000);

    auto* previous = page.findChild<QPushButton*>("pushButtonTransactionsPrevious");
    auto* next = page.findChild<QPushButton*>("pushButtonTransactionsNext");
    QVERIFY(!previous->isEnabled());
    QVERIFY(next->isEnabled());
    QTest::mouseClick(next, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(labelText(&page, "labelTransactionsPage"), QString("Page 2"), 10000);
    QCOMPARE(history.requests().size(), 2);
    // Page 2 skips the 20 actions of page 1 and keeps the same limit.
    QCOMPARE(history.requests()[1].path, QByteArray("/v2/history/get_actions?account=alice&limit=20&skip=20"));
    QVERIFY(previous->isEnabled());
    QVERIFY(!next->isEnabled());
}

// All reads a thousand actions a page into the table until Hyperion's total
// is read; the JSON tab shows the last page.
void AccountPageTest::allTransactionsReadIntoTable()
{
    // One and a half pages of a thousand, so the reading has to go on after a full page and stop
    // after a partly filled one. Being static, it can be used in the route's lambda without a
    // capture.
    static constexpr int total = 1500;
    LoopbackHttpServer history;
    history.route("/v2/history/get_actions", [](const LoopbackHttpServer::Request& request) {
        const QUrlQuery query(QUrl::fromEncoded("http://x" + request.path).query());
        const int skip = query.queryItemValue("skip").toInt();
        QJsonArray actions;
        // Cuts the asked page out of the 1500 actions. With skip 0 and limit 1000 it gives id0 to
        // id999; with skip 1000 the end is the smaller of 1500 and 2000, so it gives the 500
        // actions id1000 to id1499.
        for (int i = skip; i < qMin(total, skip + query.queryItemValue("limit").toInt()); ++i)
            actions.append(
                QJsonObject {{"timestamp", "2026-12-21T10:00:00.000"}, {"trx_id", QStringLiteral("id%1").arg(i)},
                    {"act", QJsonObject {{"account", "eosio.token"}, {"name", "transfer"}, {"data", QJsonObject()}}}});
        const QJsonObject reply {{"total", QJsonObject {{"value", total}, {"relation", "eq"}}}, {"actions", actions}};
        return qMakePair(200, QJsonDocument(reply).toJson());
    });
    pointAt(history.port());

    AccountFrame page(testSettings(), *wallets);
    typeInto(&page, "lineEditGetTransactions", "alice");
    QTest::mouseClick(page.findChild<QPushButton*>("pushButtonTransactionsAll"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(labelText(&page, "labelTransactionsPage"), QString("All 1500 action(s)"), 10000);

    const QAbstractItemModel* model = page.findChild<QTableView*>("tableViewTransactions")->model();
    QCOMPARE(model->rowCount(), total);
    // The last row holding the last id shows that the second page was added below the first and
    // did not replace it.
    QCOMPARE(model->index(total - 1, 1).data().toString(), QString("id1499"));
    QVERIFY2(labelText(&page, "labelTransactionsSource").startsWith("1500 action(s); answered by Hyperion v2"),
        qPrintable(labelText(&page, "labelTransactionsSource")));
    // Two pages bring 1000 + 500 actions, which is the total, so a third request would be one too
    // many.
    QCOMPARE(history.requests().size(), 2);
    QCOMPARE(history.requests()[1].path, QByteArray("/v2/history/get_actions?account=alice&limit=1000&skip=1000"));
    // The table holds all 1500 actions, while the JSON has just the 500 of the second reply. It is
    // awaited, since it may be written after the label has changed.
    QTRY_COMPARE_WITH_TIMEOUT(QJsonDocument::fromJson(plainText(&page, "textEditGetTransactionsOutput").toUtf8())
                                  .object()
                                  .value("actions")
                                  .toArray()
                                  .size(),
        500, 10000);
    QVERIFY(!page.findChild<QPushButton*>("pushButtonTransactionsNext")->isEnabled());
}

// A page of 10,000 actions is read off the GUI thread: when the reply has
// been handed over the table is still empty, and once the table and the
// JSON show it holds every action, with paging as before.
void AccountPageTest::largeHistoryKeepsWindowResponsive()
{
    QJsonArray actions;
    for (int i = 0; i < 10000; ++i) {
        // The long memo gives the reply weight: 200 characters in each of 10,000 actions make two
        // million characters before any other member is counted.
        actions.append(QJsonObject {{"timestamp", "2026-12-21T10:00:00.000"}, {"trx_id", QStringLiteral("id%1").arg(i)},
            {"act",
                QJsonObject {{"account", "eosio.token"}, {"name", "transfer"},
                    {"authorization", QJsonArray {QJsonObject {{"actor", "alice"}, {"permission", "active"}}}},
                    {"data", QJsonObject {{"memo", QString(200, 'm')}}}}}});
    }
    // The total is twice what the reply holds, so more pages remain and Next must stay on once the
    // table is filled.
    const QJsonObject reply {{"total", QJsonObject {{"value", 20000}, {"relation", "eq"}}}, {"actions", actions}};
    LoopbackHttpServer history;
    history.answer(200, QJsonDocument(reply).toJson());
    pointAt(history.port());

    AccountFrame page(testSettings(), *wallets);
    page.resize(1200, 800);
    page.show();
    const QAbstractItemModel* model = page.findChild<QTableView*>("tableViewTransactions")->model();
    // Made before the click, so that it is already in place when the reply comes in. The function
    // it gets tells whether the table has rows yet, which is what shownAtHandout() is asked about
    // below.
    LoopWatch watch([model] { return model->rowCount() > 0; });
    typeInto(&page, "lineEditGetTransactions", "alice");
    QTest::mouseClick(page.findChild<QPushButton*>("pushButtonGetTransactions"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(labelText(&page, "labelTransactionsSource").startsWith("Answered by"), 30000);
    // Members are written in sorted order, so "actions" comes before "total" and opens the
    // indented text. Comparing the start is enough to see that the JSON has arrived, without
    // parsing megabytes on each poll.
    QTRY_VERIFY_WITH_TIMEOUT(
        plainText(&page, "textEditGetTransactionsOutput").startsWith("{\n    \"actions\": [\n"), 30000);

    QVERIFY(watch.handedOut());
    // Rows at this moment would mean that the table was filled in the same step that handed the
    // reply over, with the window held up meanwhile.
    QVERIFY(!watch.shownAtHandout());
    QCOMPARE(model->rowCount(), 10000);
    QCOMPARE(model->index(9999, 1).data().toString(), QString("id9999"));
    QCOMPARE(labelText(&page, "labelTransactionsPage"), QString("Page 1"));
    QVERIFY(page.findChild<QPushButton*>("pushButtonTransactionsNext")->isEnabled());
}

// First both history tabs are answered by the node's own history port, then the history address is
// changed to one where nothing listens and the transactions tab has to explain the failure.
void AccountPageTest::historyTabsSayWhoAnswered()
{
    DevNode node;
    QVERIFY2(node.start({"--profile", "today", "--history-port", "0"}), qPrintable(node.error()));
    pointAt(node.port());
    // The address is given with a slash at its end here and without scheme or slash further down.
    // The URL checked below has a single slash before "v2", so the page has to join the two parts
    // without doubling it.
    testSettings().history_api = QStringLiteral("http://127.0.0.1:%1/").arg(node.historyPort());

    AccountFrame page(testSettings(), *wallets);
    typeInto(&page, "lineEditGetTransactions", "eosio");
    QTest::mouseClick(page.findChild<QPushButton*>("pushButtonGetTransactions"), Qt::LeftButton);
    // Clicked without waiting for the transactions, so the two tabs' queries may be under way
    // together and each has to fill its own label.
    typeInto(&page, "lineEditGetServants", "eosio");
    QTest::mouseClick(page.findChild<QPushButton*>("pushButtonGetServants"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(labelText(&page, "labelTransactionsSource").startsWith("Answered by"), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(labelText(&page, "labelServantsSource").startsWith("Answered by"), 10000);

    const QString historyUrl = QStringLiteral("http://127.0.0.1:%1/v2/history/get_actions").arg(node.historyPort());
    QCOMPARE(labelText(&page, "labelTransactionsSource"), "Answered by Hyperion v2 get_actions at " + historyUrl);
    QVERIFY(plainText(&page, "textEditGetTransactionsInput").startsWith("GET " + historyUrl + "?account=eosio&"));
    QVERIFY(labelText(&page, "labelServantsSource").contains("get_accounts_by_authorizers"));
    QTRY_VERIFY_WITH_TIMEOUT(plainText(&page, "textEditGetServantsOutput").contains("\"accounts\""), 10000);

    // History API gone: the tab names every place it tried.
    testSettings().history_api = QStringLiteral("127.0.0.1:%1").arg(LoopbackHttpServer::closedPort());
    QTest::mouseClick(page.findChild<QPushButton*>("pushButtonGetTransactions"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(
        labelText(&page, "labelTransactionsSource").startsWith("Transactions search failed: No history source"), 10000);
    const QString reason = labelText(&page, "labelTransactionsSource");
    // The message has to name each source that was tried, so that a user can tell which address to
    // correct. The words between the names are left open.
    QVERIFY2(reason.contains("Hyperion v2") && reason.contains("Hyperion v1") && reason.contains("(2018)"),
        qPrintable(reason));
    // A failed search leaves the table empty, unlike a failed get_account, which keeps the earlier
    // reply on show. Old rows would otherwise stand beside a label that reports a failure.
    QCOMPARE(page.findChild<QTableView*>("tableViewTransactions")->model()->rowCount(), 0);
    // The settings object outlives the case, so the address is taken out again before the next
    // case runs.
    testSettings().history_api.clear();
}

// The window is opened over an empty store and wallets are added behind its back, so the list can
// only change through a reload. The cases are a first click, a click on the tab that is already
// current, and clicks on the other tabs.
void AccountPageTest::accountTabClickReloadsWallets()
{
    JobWindow job(*wallets);
    auto* tabs = job.window->findChild<QTabWidget*>("tabWidget");
    auto* combo = job.window->accountFrame()->findChild<QComboBox*>("comboBoxWallet");
    QVERIFY(tabs && combo);
    // Reads the names from the items' user data, not from the shown text.
    const auto listed = [combo] {
        QStringList names;
        for (int i = 0; i < combo->count(); ++i)
            names << combo->itemData(i, Qt::UserRole).toString();
        return names;
    };
    // Sends a real click to the middle of the tab. Calling setCurrentIndex() would not do, as it
    // bypasses the click and does nothing at all for a tab that is already current.
    const auto clickTab = [tabs](int index) {
        QTabBar* bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
    };

    // Made in the order beta, alpha, while the list is expected as alpha, beta: the order shown
    // does not depend on which wallet came first.
    unlockedWallet(*wallets, "beta", {});
    unlockedWallet(*wallets, "alpha", {});
    // Creating and unlocking wallets does not touch the list by itself; it stays empty until the
    // tab is clicked.
    QCOMPARE(listed(), QStringList());
    clickTab(1);
    QCOMPARE(listed(), QStringList({"alpha", "beta"}));
    QCOMPARE(combo->currentText(), QString("alpha"));

    // Already current: the click still reloads.
    wallets->lock("alpha");
    // The index stays at 1, so QTabWidget reports no change of tab, and the reload has to hang on
    // the click. The wallet that was just locked drops out of the list.
    clickTab(1);
    QCOMPARE(tabs->currentIndex(), 1);
    QCOMPARE(listed(), QStringList({"beta"}));

    unlockedWallet(*wallets, "gamma", {});
    // The new wallet gamma must not appear yet: a click on any of these five tabs leaves the list
    // as it was.
    for (int other : {0, 2, 3, 4, 5}) {
        clickTab(other);
        QCOMPARE(listed(), QStringList({"beta"}));
    }
    clickTab(1);
    QCOMPARE(listed(), QStringList({"beta", "gamma"}));
}

namespace {

// The part of a style sheet that marks a status line as a failure. It is looked for inside the
// whole sheet, and a cancelled query is checked for not having it.
const QString redLine = "color: rgb(255, 90, 90)";

// A node's refusal in its own shape, as get_account gives it for a name the
// chain does not hold.
const QByteArray refusal = R"({"code": 500, "message": "Internal Service Error", "error": {"code": 3060002,
    "name": "account_query_exception", "what": "Account Query Exception",
    "details": [{"message": "unknown key (eosio::chain::name): nobody"}]}})";

} // namespace

// The expected text is the start of the status line, with %1 standing for the port, which is known
// only when the test runs. Rows whose fault sends no chosen answer leave status and body at 0 and
// empty, as the test reads those two for "answer" alone.
void AccountPageTest::failureShowsStageAndReason_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");

    QTest::newRow("node down") << "down" << 0 << QByteArray()
                               << "get_account failed: No reply: http://127.0.0.1:%1/v1/chain/get_account "
                                  "cannot be reached: the connection was refused (nothing listens at that port).";
    // The 0.5 s in the text is the transfer timeout of 500 ms that the test sets on the page.
    QTest::newRow("timeout") << "hang" << 0 << QByteArray()
                             << "get_account failed: No reply: http://127.0.0.1:%1/v1/chain/get_account "
                                "cannot be reached: it timed out, with no answer within 0.5 s.";
    // The same HTML is used here and in the next row, and the status decides the message. With 200
    // the reply counts as an answer that cannot be read; with 502 the status is reported and the
    // body quoted.
    QTest::newRow("unreadable reply") << "answer" << 200 << QByteArray("<html><body>Bad Gateway</body></html>")
                                      << "get_account failed: The node's reply could not be read: it is not a JSON "
                                         "object.";
    QTest::newRow("proxy's error page") << "answer" << 502 << QByteArray("<html><body>Bad Gateway</body></html>")
                                        << "get_account failed: The node answered HTTP 502: <html><body>Bad "
                                           "Gateway</body></html>";
    // This body is a JSON object, but it has no "error" member. It is therefore reported as an
    // HTTP failure with its text, not as a refusal by the node.
    QTest::newRow("503 without an error") << "answer" << 503 << QByteArray(R"({"message":"Service Unavailable"})")
                                          << "get_account failed: The node answered HTTP 503: "
                                             "{\"message\":\"Service Unavailable\"}";
    QTest::newRow("500 with an empty object")
        << "answer" << 500 << QByteArray("{}") << "get_account failed: The node answered HTTP 500: {}";
    // The settings' deadline and size cap reach the job: a byte every 50 ms
    // never trips the inactivity timeout, a stream without end never ends.
    QTest::newRow("trickle past the settings' deadline")
        << "trickle" << 0 << QByteArray()
        << "get_account failed: No reply: http://127.0.0.1:%1/v1/chain/get_account did not finish within the "
           "deadline of 1 s: the request was ended.";
    QTest::newRow("stream past the settings' cap")
        << "flood" << 0 << QByteArray()
        << "get_account failed: No reply: http://127.0.0.1:%1/v1/chain/get_account sent more than 1 MiB, the most "
           "a reply may hold: the request was ended.";
    // Here the expected text stops before the node's own words, which the test looks for in the
    // reply box instead.
    QTest::newRow("refusal") << "answer" << 500 << refusal << "get_account failed: The node refused: ";
    // Hyperion passes a node's error on with status 200.
    QTest::newRow("refusal with 200") << "answer" << 200 << refusal << "get_account failed: The node refused: ";
}

// Sets up one fault, asks for the account and checks the status line: it has to name the stage,
// get_account, then the reason, and be red.
void AccountPageTest::failureShowsStageAndReason()
{
    QFETCH(QString, fault);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);

    LoopbackHttpServer server;
    quint16 port = server.port();
    if (fault == "down")
        port = LoopbackHttpServer::closedPort();
    else if (fault == "hang")
        server.hang();
    else if (fault == "trickle")
        server.trickle(50);
    else if (fault == "flood")
        server.flood();
    else
        server.answer(status, body);
    pointAt(port);
    const Settings defaults;
    // The settings are shared by the rows, so each of the two limits is lowered to 1 for its own
    // row and put back to its default for the others. Without that the 1 s deadline would still
    // hold in the rows after the trickle.
    testSettings().request_deadline_s = fault == "trickle" ? 1 : defaults.request_deadline_s;
    testSettings().max_reply_mib = fault == "flood" ? 1 : defaults.max_reply_mib;

    AccountFrame page(testSettings(), *wallets);
    // Half a second without data ends a silent request. The trickle sends something every 50 ms
    // and so stays below it, which leaves the 1 s deadline to end that row.
    page.setTransferTimeout(500);
    auto* button = page.findChild<QPushButton*>("pushButtonGetAccount");
    typeInto(&page, "lineEditGetAccountName", "nobody");
    QTest::mouseClick(button, Qt::LeftButton);
    // The button coming on again is the sign that the query has ended, however it ended.
    QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), 10000);

    auto* line = page.findChild<QLabel*>("labelAccountStatus");
    // Rows without a %1 pass through arg() unchanged; Qt only prints a warning for them.
    QVERIFY2(line->text().startsWith(expected.arg(port)), qPrintable(line->text()));
    QVERIFY(line->styleSheet().contains(redLine));
    // The reply box keeps the whole reply.
    if (body == refusal)
        QVERIFY(plainText(&page, "textEditGetAccountOutput").contains("unknown key (eosio::chain::name): nobody"));
}

// The line column serves twice: it names the status label, and with "Cancel" added it names the
// button beside it, such as "labelAccountStatusCancel".
void AccountPageTest::cancelEndsHangingQuery_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QByteArray>("lineEdit");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("expected");

    QTest::newRow("get account") << QByteArray("pushButtonGetAccount") << QByteArray("lineEditGetAccountName")
                                 << QByteArray("labelAccountStatus") << "Cancelled at get_account. ";
    QTest::newRow("servants") << QByteArray("pushButtonGetServants") << QByteArray("lineEditGetServants")
                              << QByteArray("labelServantsSource") << "Cancelled at Servants search. ";
}

// Lets a query hang on a server that does not answer, watches the status line while it waits, then
// cancels and checks that the page is at rest again.
void AccountPageTest::cancelEndsHangingQuery()
{
    QFETCH(QByteArray, button);
    QFETCH(QByteArray, lineEdit);
    QFETCH(QByteArray, line);
    QFETCH(QString, expected);

    LoopbackHttpServer server;
    server.hang();
    pointAt(server.port());
    // The servants query goes to the history address, so that one has to lead to the hanging
    // server as well.
    testSettings().history_api = QStringLiteral("127.0.0.1:%1").arg(server.port());

    AccountFrame page(testSettings(), *wallets);
    auto* run = page.findChild<QPushButton*>(button);
    auto* tabs = page.findChild<QTabWidget*>("tabWidget");
    // A widget on a tab that is not current counts as not visible, so the tab holding the button
    // is brought to the front. Otherwise the checks on Cancel's visibility would fail whatever the
    // page does.
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->widget(i)->isAncestorOf(run))
            tabs->setCurrentIndex(i);
    }
    page.show();
    typeInto(&page, lineEdit, "eosio");
    QTest::mouseClick(run, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(server.requests().size(), 1, 10000);

    // While it runs: the stage and the time, the button off, Cancel on.
    auto* status = page.findChild<QLabel*>(line);
    auto* cancel = page.findChild<QPushButton*>(line + "Cancel");
    QVERIFY(cancel && cancel->isVisible());
    QVERIFY(!run->isEnabled());
    // Waits for a time such as "0.1 s", which shows that the clock in the line is moving. The text
    // has to be seen within the first second, since from 1.0 s on it no longer has ": waiting,
    // 0.".
    QTRY_VERIFY_WITH_TIMEOUT(status->text().contains(": waiting, 0.") && !status->text().contains(" 0.0 s"), 5000);

    QTest::mouseClick(cancel, Qt::LeftButton);
    // Read straight after the click: the query has to be over, with its line, buttons and colour
    // in place, by the time the click returns.
    QVERIFY2(status->text().startsWith(expected), qPrintable(status->text()));
    QVERIFY(!status->styleSheet().contains(redLine));
    QVERIFY(run->isEnabled());
    QVERIFY(!cancel->isVisible());
    // Nothing arrives later to overwrite it.
    QTest::qWait(300);
    QVERIFY(status->text().startsWith(expected));
    // Takes the history address out of the shared settings again, so that later cases do not ask
    // this server, which ends with the case.
    testSettings().history_api.clear();
}

// Each name breaks one rule and keeps the others, so the message can be tied to its cause. The
// rows also spread over the three queries, because each has its own line edit and status label.
void AccountPageTest::badNameIsRefusedBeforeAnyRequest_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QByteArray>("lineEdit");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("problem");

    const QByteArray account = "pushButtonGetAccount";
    QTest::newRow("empty") << account << QByteArray("lineEditGetAccountName") << QByteArray("labelAccountStatus") << ""
                           << "No account name was given.";
    // Twelve letters and the digit 1 make 13 characters, and each of them is allowed, so the
    // length is the one thing wrong.
    QTest::newRow("thirteen characters") << account << QByteArray("lineEditGetAccountName")
                                         << QByteArray("labelAccountStatus") << "abcdefghijkl1"
                                         << "\"abcdefghijkl1\" has 13 characters.";
    QTest::newRow("capital letter, transactions")
        << QByteArray("pushButtonGetTransactions") << QByteArray("lineEditGetTransactions")
        << QByteArray("labelTransactionsSource") << "Eosio"
        << "\"Eosio\" has a character other than a-z, 1-5 and dot.";
    QTest::newRow("digit 6, servants") << QByteArray("pushButtonGetServants") << QByteArray("lineEditGetServants")
                                       << QByteArray("labelServantsSource") << "user6"
                                       << "\"user6\" has a character other than a-z, 1-5 and dot.";
    // The dot is an allowed character; it is refused here for standing last.
    QTest::newRow("trailing dot") << account << QByteArray("lineEditGetAccountName") << QByteArray("labelAccountStatus")
                                  << "eosio."
                                  << "\"eosio.\" ends with a dot.";
}

void AccountPageTest::badNameIsRefusedBeforeAnyRequest()
{
    QFETCH(QByteArray, button);
    QFETCH(QByteArray, lineEdit);
    QFETCH(QByteArray, line);
    QFETCH(QString, typed);
    QFETCH(QString, problem);

    LoopbackHttpServer server;
    pointAt(server.port());
    // Both addresses lead to the same server, so a request from any of the three queries would be
    // counted there.
    testSettings().history_api = QStringLiteral("127.0.0.1:%1").arg(server.port());
    AccountFrame page(testSettings(), *wallets);
    typeInto(&page, lineEdit, typed);

    QList<SeenBox> seen;
    ModalScript script;
    // Set up before the click, because a modal box holds the click up until it is answered. The
    // script answers it and records what it showed.
    script.then(answerBox(&seen));
    QTest::mouseClick(page.findChild<QPushButton*>(button), Qt::LeftButton);
    QTRY_VERIFY(script.finished());

    // The box and the status line must carry the same text: what is wrong with this name, followed
    // by the general rule.
    const QString expected = problem + " " + accountNameRule;
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].text, expected);
    QCOMPARE(page.findChild<QLabel*>(line)->text(), expected);
    QVERIFY(page.findChild<QLabel*>(line)->styleSheet().contains(redLine));
    // Gives a request that was sent in spite of the refusal time to arrive. Without the wait the
    // count could be 0 simply because nothing had been delivered yet.
    QTest::qWait(200);
    QCOMPARE(server.requests().size(), 0);
    testSettings().history_api.clear();
}

// The arguments go on to QtTest, so a single case or row can be picked on the command line. The
// value returned is the number of failed tests, 0 when all pass.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    AccountPageTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "AccountPageTest.moc"
