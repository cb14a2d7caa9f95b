/*
 * Drives the Account page as a user would, by typing into its fields and clicking its buttons,
 * while a simulated node or a stub server answers. One test follows each query from the typed name
 * to the request shown, the bytes on the wire and the reply shown. Another checks that failed
 * requests leave the last good reply in place, and a third that clicking the Account tab refreshes
 * the wallet list. Servers are started before pointAt gets their port, and replies arrive through
 * the event loop, so the tests wait for them.
 */
#include "DevNode.h"
#include "EachCaseAlone.h"
#include "LoopbackHttpServer.h"
#include "NodeJobsSupport.h"
#include "RecordingProxy.h"
#include "Wallet/EOSWalletManager.h"
#include "ui/AccountFrame.h"
#include "ui/MainWindow.h"

#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <memory>

// The Account page's three queries against the simulated node, and the
// Account-tab click that reloads the create-account wallet list. Each case
// runs in a process of its own (see main) in a fresh working folder.
class AccountPageTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around every data row too, not just once for each test
    // function.
    void init();
    void cleanup();

    void queryShowsRequestAndReply_data();
    void queryShowsRequestAndReply();
    void failedSecondRequestKeepsFirstReply();
    void accountTabClickReloadsWallets();

private:
    // Deleting the object removes the folder and what the test left in it.
    std::unique_ptr<QTemporaryDir> folder;
    QString previous;
};

void AccountPageTest::init()
{
    // Saved before the move, so cleanup can go back; from here on, relative paths land in the
    // temporary folder.
    previous = QDir::currentPath();
    folder = std::make_unique<QTemporaryDir>();
    QDir::setCurrent(folder->path());
}

void AccountPageTest::cleanup()
{
    // Leaves the folder before it is deleted, since some platforms refuse to remove a process's
    // current directory.
    QDir::setCurrent(previous);
    folder.reset();
}

// Widgets are given by object name, so one test body serves the three queries. key is the member
// of the request that carries the typed name, and replyMember is one that the shown reply must
// contain.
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
    QTest::newRow("get transactions") << QByteArray("pushButtonGetTransactions")
                                      << QByteArray("lineEditGetTransactions")
                                      << QByteArray("textEditGetTransactionsInput")
                                      << QByteArray("textEditGetTransactionsOutput") << "eosio"
                                      << "account_name" << QByteArray("/v1/account_history/get_transactions")
                                      << "transactions";
    // Unlike the other two, this query sends the name as "controlling_account".
    QTest::newRow("get servants") << QByteArray("pushButtonGetServants") << QByteArray("lineEditGetServants")
                                  << QByteArray("textEditGetServantsInput") << QByteArray("textEditGetServantsOutput")
                                  << "eosio"
                                  << "controlling_account" << QByteArray("/v1/account_history/get_controlled_accounts")
                                  << "controlled_accounts";
    // The page does not hold back an empty name: the request goes out, and the node's error reply
    // is shown like any other.
    QTest::newRow("get account, empty name")
        << QByteArray("pushButtonGetAccount") << QByteArray("lineEditGetAccountName")
        << QByteArray("textEditGetAccountInput") << QByteArray("textEditGetAccountOutput") << ""
        << "account_name" << QByteArray("/v1/chain/get_account") << "error";
    // Here an empty name draws an ordinary reply with the list member, not an error.
    QTest::newRow("get servants, empty name")
        << QByteArray("pushButtonGetServants") << QByteArray("lineEditGetServants")
        << QByteArray("textEditGetServantsInput") << QByteArray("textEditGetServantsOutput") << ""
        << "controlling_account" << QByteArray("/v1/account_history/get_controlled_accounts") << "controlled_accounts";
}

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

    DevNode node;
    QVERIFY2(node.start(), qPrintable(node.error()));
    // Placed between page and node, so the test can look at the request as it was sent while the
    // node still answers it.
    RecordingProxy proxy(node.port());
    pointAt(proxy.port());

    AccountFrame page(testSettings());
    typeInto(&page, lineEdit, typed);
    QTest::mouseClick(page.findChild<QPushButton*>(button), Qt::LeftButton);

    // toJson() indents by default. For "eosio" this is an object with one "account_name" line, and
    // the same bytes must appear in the input box and in the request body.
    const QByteArray expected = QJsonDocument(QJsonObject {{key, typed}}).toJson();
    // Checked straight after the click, without waiting: the request text has to be there before
    // any reply comes.
    QCOMPARE(plainText(&page, input), QString::fromUtf8(expected));
    // Runs the event loop until the reply is in; a plain comparison here would find the box still
    // empty.
    QTRY_VERIFY_WITH_TIMEOUT(!plainText(&page, output).isEmpty(), 10000);
    // Exactly one, so a click that sent the query twice would fail; it also guards the indexing
    // below.
    QCOMPARE(proxy.requests().size(), 1);
    QCOMPARE(proxy.requests()[0].path, path);
    QCOMPARE(proxy.requests()[0].body, expected);

    const QJsonDocument reply = QJsonDocument::fromJson(plainText(&page, output).toUtf8());
    QVERIFY(reply.object().contains(replyMember));
    // Parsing the shown text and writing it again must change nothing, which proves that the page
    // shows the reply in Qt's indented form and not as the raw bytes received.
    QCOMPARE(plainText(&page, output), QString::fromUtf8(reply.toJson()));
    QVERIFY(secretsSent(proxy.requests(), {}).isEmpty());
}

void AccountPageTest::failedSecondRequestKeepsFirstReply()
{
    DevNode node;
    QVERIFY2(node.start(), qPrintable(node.error()));
    pointAt(node.port());

    AccountFrame page(testSettings());
    auto* button = page.findChild<QPushButton*>("pushButtonGetAccount");
    typeInto(&page, "lineEditGetAccountName", "eosio");
    QTest::mouseClick(button, Qt::LeftButton);
    // Waits for the account's own name instead of any text, so that what is stored next is known
    // to be a good reply.
    QTRY_VERIFY_WITH_TIMEOUT(
        plainText(&page, "textEditGetAccountOutput").contains("\"account_name\": \"eosio\""), 10000);
    const QString first = plainText(&page, "textEditGetAccountOutput");

    // A node that answers with something other than JSON, then one that is gone.
    LoopbackHttpServer broken;
    broken.answer(502, "<html><body>Bad Gateway</body></html>");
    pointAt(broken.port());
    typeInto(&page, "lineEditGetAccountName", "eosio.token");
    QTest::mouseClick(button, Qt::LeftButton);
    // The request must have reached this server before the address changes again; otherwise the
    // test could not tell that the non-JSON answer was ever asked for.
    QTRY_COMPARE_WITH_TIMEOUT(broken.requests().size(), 1, 10000);
    pointAt(LoopbackHttpServer::closedPort());
    typeInto(&page, "lineEditGetAccountName", "nobody");
    QTest::mouseClick(button, Qt::LeftButton);
    // The test expects nothing to change, so there is no condition to wait for; half a second
    // gives a wrong update time to show.
    QTest::qWait(500);

    // The input box has moved on to "nobody", so the last click did take effect, while the output
    // still holds the first reply.
    QVERIFY(plainText(&page, "textEditGetAccountInput").contains("\"account_name\": \"nobody\""));
    QCOMPARE(plainText(&page, "textEditGetAccountOutput"), first);
}

void AccountPageTest::accountTabClickReloadsWallets()
{
    JobWindow job;
    auto* tabs = job.window->findChild<QTabWidget*>("tabWidget");
    auto* combo = job.window->accountFrame()->findChild<QComboBox*>("comboBoxWallet");
    QVERIFY(tabs && combo);
    // Reads the wallet name from the item's user data, not from the text on display.
    const auto listed = [combo] {
        QStringList names;
        for (int i = 0; i < combo->count(); ++i)
            names << combo->itemData(i, Qt::UserRole).toString();
        return names;
    };
    // Sends a real click to the middle of the tab. Calling setCurrentIndex would not do, as it
    // changes nothing when the tab is already current.
    const auto clickTab = [tabs](int index) {
        QTabBar* bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
    };

    // Created in reverse order, so the later comparison also shows that the list is sorted by
    // name. Until the tab is clicked the list stays empty.
    unlockedWallet("beta", {});
    unlockedWallet("alpha", {});
    QCOMPARE(listed(), QStringList());
    clickTab(1);
    QCOMPARE(listed(), QStringList({"alpha", "beta"}));
    QCOMPARE(combo->currentText(), QString("alpha"));

    // Already current: the click still reloads.
    EOSWalletManager::instance()->lock("alpha");
    // alpha is locked by now and must drop out: the list holds unlocked wallets, and it is rebuilt
    // rather than added to.
    clickTab(1);
    QCOMPARE(tabs->currentIndex(), 1);
    QCOMPARE(listed(), QStringList({"beta"}));

    unlockedWallet("gamma", {});
    // gamma is already unlocked, so a reload set off by one of these tabs would show it at once.
    for (int other : {0, 2, 3, 4, 5}) {
        clickTab(other);
        QCOMPARE(listed(), QStringList({"beta"}));
    }
    clickTab(1);
    QCOMPARE(listed(), QStringList({"beta", "gamma"}));
}

int main(int argc, char* argv[])
{
    // Without arguments this process hands over to runEachCaseAlone. With arguments, such as the
    // name of a case, it runs the tests itself, and just then is a QApplication made, which has to
    // exist before any widget.
    if (argc == 1)
        return runEachCaseAlone(argc, argv);
    QApplication app(argc, argv);
    AccountPageTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "AccountPageTest.moc"
