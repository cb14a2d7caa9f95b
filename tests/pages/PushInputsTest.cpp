/*
 * Drives the Push page through its widgets, as a user would, and checks what it shows and which
 * requests leave it. Before each case init builds a new JobFixture; openOn then starts a node,
 * opens the window and looks up the widgets the case works on, and cleanup takes the fixture down
 * and fails the case on a reported leak. The cases on the ABI talk to the node and wait for its
 * replies, while the cases on refused names use a bare loopback server, where a count of zero
 * requests proves that nothing was sent.
 */
#include "Chain/NameRule.h"
#include "support/DevKeys.h"
#include "support/JobFixture.h"
#include "support/LoopbackHttpServer.h"
#include "support/ModalScript.h"
#include "support/UnlockedWallet.h"
#include "support/WidgetText.h"
#include "ui/ErrorBox.h"
#include "ui/MainWindow.h"
#include "ui/PushFrame.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// Takes the expected names from the ABI file at TOKEN_ABI, in the file's order, so the
// expectations follow that ABI and not a list written out here.
QStringList tokenActions()
{
    QFile file(TOKEN_ABI);
    file.open(QIODevice::ReadOnly);
    QStringList names;
    for (const QJsonValue& action : QJsonDocument::fromJson(file.readAll()).object().value("actions").toArray())
        names << action.toObject().value("name").toString();
    return names;
}

// Gives the item texts from top to bottom, so comparing them with tokenActions() checks the order
// and the count as well as the names.
QStringList listed(QComboBox* box)
{
    QStringList names;
    for (int i = 0; i < box->count(); ++i)
        names << box->itemText(i);
    return names;
}

QString statusLine(QWidget* page)
{
    return page->findChild<QLabel*>("statusLine")->text();
}

// The click is delivered before this returns, so what the page does at once can be checked on the
// next line; what depends on a node's reply needs a QTRY wait.
void click(QWidget* page, const char* button)
{
    QTest::mouseClick(page->findChild<QPushButton*>(button), Qt::LeftButton);
}

// The account typed and confirmed with Return, as a user leaves the field.
void enterAccount(QWidget* page, const QString& account)
{
    typeInto(page, "lineEditContractAccount", account);
    QTest::keyClick(page->findChild<QLineEdit*>("lineEditContractAccount"), Qt::Key_Return);
}

} // namespace

// The Push page's inputs: the contract's actions offered from its ABI, the
// template of an action's arguments, and the checks made before any request.
// Each case runs in a fresh folder with a wallet store of its own.
class PushInputsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before and cleanup after every case, and once for each row of a _data
    // function, so no row sees the widgets or requests of the row before.
    void init();
    void cleanup();

    void templateOfListedActionIsPushed();
    void unknownActionNamesTheActions();
    void actionFollowsContract_data();
    void actionFollowsContract();
    void abiNotReadSaysSo_data();
    void abiNotReadSaysSo();
    void namesRefusedBeforeAnyRequest_data();
    void namesRefusedBeforeAnyRequest();

private:
    // Has to run before a case uses actions, which is set nowhere else.
    void openOn(const QStringList& nodeOptions);

    std::unique_ptr<JobFixture> fixture;
    // Found inside the fixture's window, so it is good only until cleanup resets the fixture; each
    // case looks it up anew.
    PushFrame* page = nullptr;
    QComboBox* actions = nullptr;
};

void PushInputsTest::init()
{
    fixture = std::make_unique<JobFixture>();
}

// The leaks are read while the fixture still exists but checked after the reset: a failing
// QVERIFY2 returns at once, and the fixture would otherwise outlive its case.
void PushInputsTest::cleanup()
{
    const QStringList leaked = fixture->leaks();
    fixture.reset();
    QVERIFY2(leaked.isEmpty(), qPrintable(leaked.join('\n')));
}

void PushInputsTest::openOn(const QStringList& nodeOptions)
{
    QVERIFY2(fixture->startNode(nodeOptions), qPrintable(fixture->error()));
    fixture->openWindow();
    page = fixture->window()->page(MainWindow::pushTab)->findChild<PushFrame*>();
    QVERIFY(page);
    actions = page->findChild<QComboBox*>("comboBoxContractAction");
    QVERIFY(actions);
}

// eosio.token's actions are offered, the typed name stays, Template fills in
// transfer's four fields in their order, and the filled template is pushed
// with the ABI read for the list: get_abi goes out once.
void PushInputsTest::templateOfListedActionIsPushed()
{
    openOn({"--profile", "today"});
    // Unlocked before the push at the end of this case, which needs a key to sign with.
    fixture->secrets << unlockedWallet(fixture->wallets, "alpha", {devPrivateKey});
    // The action is typed before the account, so the list arrives while the field already holds
    // text; the check after the wait shows that filling the list did not replace it.
    typeInto(page, "lineEditContractAction", "transfer");
    enterAccount(page, "eosio.token");
    QTRY_COMPARE_WITH_TIMEOUT(listed(actions), tokenActions(), 10000);
    QCOMPARE(actions->currentText(), QString("transfer"));
    QCOMPARE(statusLine(page), QString());

    click(page, "pushButtonTemplate");
    QTRY_VERIFY_WITH_TIMEOUT(!plainText(page, "textEditAction").isEmpty(), 10000);
    const QString text = plainText(page, "textEditAction");
    // The order is checked on the raw text because QJsonObject sorts its keys, which loses it. A
    // missing field gives indexOf -1 and could slip through here, but the comparison of the whole
    // object below catches it.
    QVERIFY2(text.indexOf("\"from\"") < text.indexOf("\"to\"") &&
            text.indexOf("\"to\"") < text.indexOf("\"quantity\"") &&
            text.indexOf("\"quantity\"") < text.indexOf("\"memo\""),
        qPrintable(text));
    QJsonObject arguments = QJsonDocument::fromJson(text.toUtf8()).object();
    QCOMPARE(arguments, QJsonObject({{"from", ""}, {"to", ""}, {"quantity", "0.0000 SYS"}, {"memo", ""}}));

    arguments["from"] = "eosio";
    arguments["to"] = "eosio.token";
    arguments["quantity"] = "1.0000 SYS";
    arguments["memo"] = "from the template";
    // QJsonDocument writes the keys sorted, as from, memo, quantity, to, so the push is also shown
    // to accept arguments that are not in the ABI's order.
    setPlainText(page, "textEditAction", QString::fromUtf8(QJsonDocument(arguments).toJson()));
    typeInto(page, "lineEditPermission", "eosio");
    click(page, "pushButtonSend");
    QTRY_COMPARE_WITH_TIMEOUT(statusLine(page), QString("The node accepted the transaction."), 20000);
    // The full list is compared, so an extra, missing or reordered request fails. Neither Template
    // nor Send adds a second get_abi.
    QCOMPARE(fixture->proxy()->paths(),
        QList<QByteArray>({"/v1/chain/get_abi", "/v1/chain/get_info", "/v1/chain/get_required_keys",
            "/v1/chain/get_account", "/v1/chain/push_transaction"}));
}

// Template with a misspelt action must answer with the contract's whole list of actions and leave
// the argument text alone. The account is typed without Return here, so the case does not wait for
// the list first.
void PushInputsTest::unknownActionNamesTheActions()
{
    openOn({"--profile", "today"});
    typeInto(page, "lineEditContractAccount", "eosio.token");
    typeInto(page, "lineEditContractAction", "transfre");
    setPlainText(page, "textEditAction", "kept");
    QList<SeenBox> seen;
    ModalScript script;
    // Set up before the click, since a modal box opened from within the click would hold it until
    // the box is answered.
    script.then(answerBox(&seen));
    click(page, "pushButtonTemplate");
    QTRY_VERIFY_WITH_TIMEOUT(script.finished(), 10000);
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].text,
        "The contract eosio.token has no action \"transfre\". Choose one of its actions: " + tokenActions().join(", ") +
            ".");
    QCOMPARE(plainText(page, "textEditAction"), QString("kept"));
}

// next is the second contract, kept the action expected to remain, and says the start of the
// status line. An empty says means that the line must stay empty.
void PushInputsTest::actionFollowsContract_data()
{
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("says");
    QTest::newRow("contract without the action")
        << "eosio" << QString()
        << "The contract eosio has no action \"transfer\", so the action was cleared. Choose one of its actions: ";
    QTest::newRow("contract with the action") << "mytoken"
                                              << "transfer" << QString();
}

// The action chosen for one contract is cleared, with a word on the status
// line, when the next contract lacks it, and kept when it has it.
void PushInputsTest::actionFollowsContract()
{
    QFETCH(QString, next);
    QFETCH(QString, kept);
    QFETCH(QString, says);
    // mytoken is given the token's own ABI, so its list must equal tokenActions() and transfer
    // stays a valid choice.
    openOn({"--profile", "today", "--abi", QString("mytoken=%1").arg(TOKEN_ABI)});
    enterAccount(page, "eosio.token");
    QTRY_COMPARE_WITH_TIMEOUT(listed(actions), tokenActions(), 10000);
    // Chosen from the list this time, not typed. The position in tokenActions() is also the
    // position in the box, because the two were just found equal.
    actions->setCurrentIndex(tokenActions().indexOf("transfer"));
    QCOMPARE(actions->currentText(), QString("transfer"));

    enterAccount(page, next);
    // The second contract's ABI is read and listed.
    QTRY_COMPARE_WITH_TIMEOUT(fixture->proxy()->paths().count("/v1/chain/get_abi"), 2, 10000);
    // The proxy counts a request before the page has necessarily handled its reply, so the page
    // gets a moment to fill the list.
    QTest::qWait(200);
    // An emptied list would also differ from the token's, so the next check alone could pass for
    // eosio with nothing listed.
    QVERIFY(actions->count() > 0);
    // Compares two truths: the list equals the token's exactly when the second contract is
    // mytoken, and for eosio it must differ.
    QCOMPARE(listed(actions) == tokenActions(), next == "mytoken");
    QCOMPARE(actions->currentText(), kept);
    if (says.isEmpty()) {
        QCOMPARE(statusLine(page), QString());
        return;
    }
    // The names after the prefix have to be those of the second contract; newaccount is the sample
    // looked for.
    QVERIFY2(
        statusLine(page).startsWith(says) && statusLine(page).contains("newaccount"), qPrintable(statusLine(page)));
    QVERIFY(page->findChild<QLabel*>("statusLine")->styleSheet().contains("rgb(255, 90, 90)"));
}

// says is searched for anywhere after the stage prefix, so each row gives only the part of the
// message that tells its failure from the others.
void PushInputsTest::abiNotReadSaysSo_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<bool>("nodeUp");
    QTest::addColumn<QString>("says");
    QTest::newRow("account without a contract") << "eosio.ram" << true << "account eosio.ram has no contract";
    QTest::newRow("no such account") << "nobody" << true << "The node refused";
    QTest::newRow("node down") << "eosio.token" << false << "cannot be reached: the connection was refused";
}

// The status line says why, in red with the stage; the action input stays
// usable, with what was typed in it.
void PushInputsTest::abiNotReadSaysSo()
{
    QFETCH(QString, account);
    QFETCH(bool, nodeUp);
    QFETCH(QString, says);
    openOn({"--profile", "today"});
    // The node started by openOn is not stopped; the requests are aimed at a port where nothing
    // listens, which gives a refused connection.
    if (!nodeUp)
        pointAt(LoopbackHttpServer::closedPort());
    typeInto(page, "lineEditContractAction", "transfer");
    enterAccount(page, account);
    QTRY_VERIFY_WITH_TIMEOUT(!statusLine(page).isEmpty(), 10000);
    QVERIFY2(statusLine(page).startsWith("get_abi failed: ") && statusLine(page).contains(says),
        qPrintable(statusLine(page)));
    QVERIFY(page->findChild<QLabel*>("statusLine")->styleSheet().contains("rgb(255, 90, 90)"));
    QCOMPARE(actions->count(), 0);
    QVERIFY(actions->isEnabled() && actions->isEditable());
    // With no list to choose from, the field must still take another name by hand.
    typeInto(page, "lineEditContractAction", "issue");
    QCOMPARE(actions->currentText(), QString("issue"));
}

// Each row breaks the rule in one field and keeps the others valid, so the message can come only
// from that field. message is the first sentence of the box; the case adds the shared nameRule
// text to it.
void PushInputsTest::namesRefusedBeforeAnyRequest_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("contract");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("permission");
    QTest::addColumn<QString>("message");
    const QString send = "pushButtonSend";
    QTest::newRow("empty contract") << send << ""
                                    << "transfer"
                                    << "eosio"
                                    << "Contract account \"\" is empty.";
    QTest::newRow("contract ends in a dot") << send << "eosio.token."
                                            << "transfer"
                                            << "eosio"
                                            << "Contract account \"eosio.token.\" ends in a dot.";
    // A name packs into 64 bits: twelve characters of 5 bits take 60, and the 4 bits left for the
    // 13th hold only the dot, 1 to 5 and a to j. The first k, at character 11, is therefore fine
    // and the one at 13 is not.
    QTest::newRow("13th character past j") << send << "abcdefghijklk"
                                           << "transfer"
                                           << "eosio"
                                           << "Contract account \"abcdefghijklk\" has \"k\" as its 13th character.";
    QTest::newRow("upper-case contract") << send << "Alice1"
                                         << "transfer"
                                         << "eosio"
                                         << "Contract account \"Alice1\" has \"A\" at character 1.";
    // Only the first bad character is named: the 6 at character 3, though 0, the dash, the
    // underscore, Z and 9 follow it.
    QTest::newRow("permission with digits outside 1-5") << send << "eosio.token"
                                                        << "transfer"
                                                        << "ab6c0d-x.y_Z9"
                                                        << "Permission \"ab6c0d-x.y_Z9\" has \"6\" at character 3.";
    // The position counts within the part after the @, so O is character 1 and not character 7 of
    // the whole text.
    QTest::newRow("upper-case permission after @") << send << "eosio.token"
                                                   << "transfer"
                                                   << "eosio@Owner"
                                                   << "In \"eosio@Owner\", the permission \"Owner\" has \"O\" at "
                                                      "character 1.";
    QTest::newRow("upper-case action") << send << "eosio.token"
                                       << "Transfer"
                                       << "eosio"
                                       << "Contract action \"Transfer\" has \"T\" at character 1.";
    // One character over the 13 a name can have; each letter is valid in itself, so the length is
    // what gets reported.
    QTest::newRow("action of 14 characters") << send << "eosio.token"
                                             << "transferringit"
                                             << "eosio"
                                             << "Contract action \"transferringit\" has 14 characters.";
    QTest::newRow("empty action") << send << "eosio.token"
                                  << ""
                                  << "eosio"
                                  << "Contract action \"\" is empty.";
    QTest::newRow("empty permission") << send << "eosio.token"
                                      << "transfer"
                                      << ""
                                      << "Permission \"\" is empty.";
    QTest::newRow("permission ends in a dot") << send << "eosio.token"
                                              << "transfer"
                                              << "eosio."
                                              << "Permission \"eosio.\" ends in a dot.";
    // Template checks the contract as Send does. The action and permission are valid here, so they
    // cannot be the cause of the box.
    QTest::newRow("template of an empty contract") << "pushButtonTemplate"
                                                   << ""
                                                   << "transfer"
                                                   << "eosio"
                                                   << "Contract account \"\" is empty.";
    QTest::newRow("template of a contract ending in a dot") << "pushButtonTemplate"
                                                            << "eosio."
                                                            << "transfer"
                                                            << "eosio"
                                                            << "Contract account \"eosio.\" ends in a dot.";
}

// Each rule is shown as the warning, and nothing is sent.
void PushInputsTest::namesRefusedBeforeAnyRequest()
{
    QFETCH(QString, button);
    QFETCH(QString, contract);
    QFETCH(QString, action);
    QFETCH(QString, permission);
    QFETCH(QString, message);
    // Stands where the node would be and keeps the requests it receives, so the case can count
    // them.
    LoopbackHttpServer server;
    pointAt(server.port());
    fixture->openWindow();
    page = fixture->window()->page(MainWindow::pushTab)->findChild<PushFrame*>();
    typeInto(page, "lineEditContractAccount", contract);
    typeInto(page, "lineEditContractAction", action);
    typeInto(page, "lineEditPermission", permission);
    // Valid JSON, so the argument text cannot be what stops the push.
    setPlainText(page, "textEditAction", R"({"from": "eosio"})");
    QList<SeenBox> seen;
    ModalScript script;
    script.then(answerBox(&seen));
    click(page, qPrintable(button));
    // Checked without waiting: the box must open and be answered within the click, since the names
    // are checked before anything goes to the network.
    QVERIFY(script.finished());
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].icon, QMessageBox::Warning);
    QCOMPARE(seen[0].text, message + " " + nameRule);
    // A refused name stays in its field as typed, so the user can correct it.
    QCOMPARE(page->findChild<QLineEdit*>("lineEditContractAccount")->text(), contract);
    QCOMPARE(page->findChild<QLineEdit*>("lineEditPermission")->text(), permission);
    // A request sent late would arrive during this wait; counting at once could miss it.
    QTest::qWait(200);
    QCOMPARE(server.requests().size(), 0);
}

// Written out where QTEST_MAIN would otherwise do, because the message hook has to be installed
// before the cases run. The result of qExec is the exit code, zero when all passed.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    installWalletMessageHook();
    PushInputsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "PushInputsTest.moc"
