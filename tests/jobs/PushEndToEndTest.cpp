/*
 * Drives the Push page through its real widgets, with a click on SEND for each job, and checks
 * three witnesses: the output panel's sections, the status line and the requests recorded by a
 * loopback server. A typical case starts a node, opens the window, unlocks a wallet, fills the
 * form, sends, and waits for SEND to be enabled again before it compares anything. That order
 * matters, because the panel and the recorded paths are complete only once the job has ended.
 * Cases on failure count the recorded requests to prove at which stage the job stopped. The small
 * helpers on top turn panel text back into JSON and compute the expected packed bytes.
 */
#include "Crypto/EosKey.h"
#include "Wallet/EOSWalletManager.h"
#include "Wallet/SecretStrings.h"
#include "support/DevKeys.h"
#include "support/JobFixture.h"
#include "support/LoopbackHttpServer.h"
#include "support/ModalScript.h"
#include "support/UnlockedWallet.h"
#include "support/WidgetText.h"
#include "ui/ErrorBox.h"
#include "ui/MainWindow.h"
#include "ui/OutputFrame.h"
#include "ui/PushFrame.h"
#include "ui/TableFrame.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// The memo replaces %1 as raw text with no JSON escaping, so pass plain words without quotes or
// backslashes. The quantity belongs with transferHead: 1.0000 SYS is 10000 units, hex 2710, which
// stands there as 1027 in little-endian order.
const QString transferArgs = R"({"from": "eosio", "to": "eosio.token", "quantity": "1.0000 SYS", "memo": "%1"})";

// Titles by section number, 0 to 3. After an accepted push the last one is followed by ",
// transaction id " and the id, so it can't be compared as it stands.
const QStringList stageTitles = {"get_abi", "get_info", "get_required_keys", "push_transaction"};
// Sections 0 to 3 in their order; get_account, in a section of its own, is
// asked before push_transaction.
const QList<QByteArray> stagePaths = {"/v1/chain/get_abi", "/v1/chain/get_info", "/v1/chain/get_required_keys",
    "/v1/chain/get_account", "/v1/chain/push_transaction"};
// Maps a panel section to the index of its request in stagePaths. Section 3 maps to 4 because
// get_account is request 3 and has no section here.
const int requestOfSection[] = {0, 1, 2, 4};

// transfer {from: eosio, to: eosio.token, quantity: "1.0000 SYS", memo} in the
// chain's encoding: two names, the amount and symbol 4,SYS, the memo text.
const QString transferHead = "0000000000ea305500a6823403ea305510270000000000000453595300000000";

// Packs a memo as its length and then its bytes, all in hex: "first" gives 05 followed by
// 6669727374. The length is written as one byte, which agrees with the chain's variable-length
// count only up to 127 bytes, so keep test memos short.
QString memoHex(const QByteArray& memo)
{
    // Lengths below 16 print as a single digit, and the padding makes that a whole byte: 5 becomes
    // "05".
    return QString::number(memo.size(), 16).rightJustified(2, '0') + QString::fromLatin1(memo.toHex());
}

// Takes the packed data of the first action from the get_required_keys request shown in section 2.
// If a level is missing, Qt's JSON classes yield empty values, so the result is an empty string
// and the caller's comparison fails rather than crashing.
QString actionData(OutputFrame* panel)
{
    const QJsonObject body = QJsonDocument::fromJson(section(panel, 2).request.toUtf8()).object();
    return body.value("transaction").toObject().value("actions").toArray().at(0).toObject().value("data").toString();
}

// The label is looked up by object name and used at once, so the page must contain one called
// statusLine.
QString statusLine(QWidget* page)
{
    return page->findChild<QLabel*>("statusLine")->text();
}

// Text that is not JSON, or whose top level is an array, gives an empty object. A check on a
// missing key then fails with a readable difference.
QJsonObject json(const QString& text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

} // namespace

// The Push page's four-stage job against the simulated node, through a proxy
// that records what is sent. Each case runs in a fresh working folder with a
// wallet store of its own, so it starts with no wallets.
class PushJobTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around each data row as well as around each plain case, so
    // rows share no fixture.
    void init();
    void cleanup();

    void transferIsAcceptedAndChangesBalance();
    // Qt Test pairs a slot with the one of the same name ending in _data: that one fills the
    // table, then the case runs once for each row.
    void badArgumentsWarn_data();
    void badArgumentsWarn();
    void arrayArgumentsSentAsArray();
    void importFile_data();
    void importFile();
    void availableKeysByWalletThenKey();
    void keyNotHeldWhenSigning_data();
    void keyNotHeldWhenSigning();
    void requiredKeyTheNodeLiesAbout_data();
    void requiredKeyTheNodeLiesAbout();
    void authorizationAsTyped_data();
    void authorizationAsTyped();
    void actionsListedAreOneTransaction_data();
    void actionsListedAreOneTransaction();
    void nodeDownEndsAtFirstStage();
    void secondJobClearsPanel();
    void sendDisabledWhileJobRuns();
    void cancelEndsJobAtItsStage();
    void changedChainIdAsksTheUser();
    void changedAbiAsksTheUser();

private:
    // A devnode behind a recording proxy, the main window, and its Push page.
    void startJob();
    // Kept apart from startJob for the cases that start the node with options of their own or run
    // with no node at all.
    void openWindow();
    // The contract and action are fixed to eosio.token and transfer. The actor goes into the
    // permission field as it is, so "eosio@owner" works too.
    void fill(const QString& args, const QString& actor = "eosio");
    void send();
    // True once SEND is enabled again, whether the job succeeded, failed or was cancelled; false
    // after 20 seconds.
    bool jobEnded();
    OutputFrame* panel() const { return fixture->window()->outputFrame(); }

    // The window is reached through the fixture, so page and sendButton may be used only from
    // openWindow until cleanup resets it.
    std::unique_ptr<JobFixture> fixture;
    PushFrame* page = nullptr;
    QPushButton* sendButton = nullptr;
};

void PushJobTest::init()
{
    fixture = std::make_unique<JobFixture>();
}

// The leaks are read while the fixture still exists, and the fixture is released before the check.
// QVERIFY2 returns from the function when it fails, so a check placed first would leave the old
// fixture in place.
void PushJobTest::cleanup()
{
    const QStringList leaked = fixture->leaks();
    fixture.reset();
    QVERIFY2(leaked.isEmpty(), qPrintable(leaked.join('\n')));
}

// Uses the node's default options. Cases that need a profile or a lie call fixture->startNode
// themselves and then openWindow, in this same order.
void PushJobTest::startJob()
{
    QVERIFY2(fixture->startNode(), qPrintable(fixture->error()));
    openWindow();
}

void PushJobTest::openWindow()
{
    fixture->openWindow();
    // The frame is found by its type alone among the children of the Push tab's page, so its
    // object name doesn't matter.
    page = fixture->window()->page(MainWindow::pushTab)->findChild<PushFrame*>();
    QVERIFY(page);
    sendButton = page->findChild<QPushButton*>("pushButtonSend");
}

void PushJobTest::fill(const QString& args, const QString& actor)
{
    typeInto(page, "lineEditContractAccount", "eosio.token");
    typeInto(page, "lineEditContractAction", "transfer");
    setPlainText(page, "textEditAction", args);
    typeInto(page, "lineEditPermission", actor);
}

// The click is delivered before this returns, so SEND is already disabled when jobEnded starts
// polling. If the job disabled it later, jobEnded could return true before anything had run.
void PushJobTest::send()
{
    QTest::mouseClick(sendButton, Qt::LeftButton);
}

bool PushJobTest::jobEnded()
{
    // qWaitFor keeps processing events between polls, which lets the replies reach the page while
    // the case waits.
    return QTest::qWaitFor([this] { return sendButton->isEnabled(); }, 20000);
}

// The full successful path, checked at each point: what the panel shows, what was sent, what was
// packed, and finally the balance on the chain as read through the Table page.
void PushJobTest::transferIsAcceptedAndChangesBalance()
{
    startJob();
    fixture->secrets << unlockedWallet(fixture->wallets, "alpha", {devPrivateKey});
    fill(transferArgs.arg("first"));
    send();
    QVERIFY(jobEnded());

    // The whole list is compared, so an extra, missing or reordered request fails here, before the
    // indexes used below could point at the wrong one.
    QCOMPARE(fixture->proxy()->paths(), stagePaths);
    for (int i = 0; i < 4; ++i) {
        const SectionView shown = section(panel(), i);
        const QString id = QJsonDocument::fromJson(shown.response.toUtf8()).object().value("transaction_id").toString();
        // The first three responses carry no transaction id, so id matters only for section 3,
        // whose title must name the id found in its own response.
        QCOMPARE(shown.title, i == 3 ? stageTitles[i] + ", transaction id " + id : stageTitles[i]);
        QVERIFY2(!shown.response.isEmpty(), qPrintable(stageTitles[i]));
        // The recorded body is parsed and printed again, which indents it and sorts its keys, and
        // must equal the shown text exactly. Section 1 is left out because get_info is sent
        // without a body; it is checked below.
        if (i != 1)
            QCOMPARE(shown.request,
                QString::fromUtf8(
                    QJsonDocument::fromJson(fixture->proxy()->requests()[requestOfSection[i]].body).toJson()));
    }
    QCOMPARE(section(panel(), 1).request, QString());
    QCOMPARE(fixture->proxy()->requests()[1].body, QByteArray());
    // Request 3 is get_account. It has no section in the panel, so the recorded body is the place
    // to see that it asks for the actor and not the contract.
    QCOMPARE(json(QString::fromUtf8(fixture->proxy()->requests()[3].body)), QJsonObject({{"account_name", "eosio"}}));

    QCOMPARE(json(section(panel(), 0).request), QJsonObject({{"account_name", "eosio.token"}}));
    QVERIFY(json(section(panel(), 0).response).value("abi").toObject().contains("structs"));
    const QJsonObject stage3 = json(section(panel(), 2).request);
    QCOMPARE(stage3.value("available_keys").toArray(), QJsonArray({devPublicKey}));
    const QJsonObject action = stage3.value("transaction").toObject().value("actions").toArray().at(0).toObject();
    // The tail for this memo is 05 for its five bytes, then 6669727374.
    QCOMPARE(action.value("data").toString(), transferHead + memoHex("first"));
    // The form holds only "eosio", so the permission must have been filled in as active.
    QCOMPARE(action.value("authorization").toArray(),
        QJsonArray({QJsonObject {{"actor", "eosio"}, {"permission", "active"}}}));
    QCOMPARE(json(section(panel(), 2).response).value("required_keys").toArray(), QJsonArray({devPublicKey}));
    const QJsonObject pushed = json(section(panel(), 3).request);
    QCOMPARE(pushed.value("compression").toString(), QString("none"));
    QCOMPARE(pushed.value("packed_context_free_data").toString(), QString("00"));
    QCOMPARE(pushed.value("signatures").toArray().size(), 1);
    const QJsonObject accepted = json(section(panel(), 3).response);
    QVERIFY2(
        accepted.contains("transaction_id") && !accepted.contains("error"), qPrintable(section(panel(), 3).response));
    QCOMPARE(statusLine(page), QString("The node accepted the transaction."));

    // Reads the receiver's row back from the node. The balance of exactly 1.0000 SYS also shows
    // that the transfer was applied once, since two would leave 2.0000.
    auto* table = fixture->window()->page(MainWindow::tableTab)->findChild<TableFrame*>();
    typeInto(table, "lineEditCode", "eosio.token");
    typeInto(table, "lineEditScope", "eosio.token");
    typeInto(table, "lineEditTableName", "accounts");
    QTest::mouseClick(table->findChild<QPushButton*>("pushButtonGetTable"), Qt::LeftButton);
    // The table request is answered later than the click, so the output box is polled until it has
    // text.
    QTRY_VERIFY_WITH_TIMEOUT(!plainText(table, "textEditOutput").isEmpty(), 10000);
    QCOMPARE(json(plainText(table, "textEditOutput")).value("rows").toArray(),
        QJsonArray({QJsonObject {{"balance", "1.0000 SYS"}}}));
}

void PushJobTest::badArgumentsWarn_data()
{
    // The common end of each message. It begins with a space because it follows straight after
    // another sentence.
    const QString expected =
        " Expected a JSON object of the action's fields, such as {\"from\": \"alice\", \"memo\": \"\"}.";
    QTest::addColumn<QString>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << ""
                           << "Empty action args!" + expected;
    // Text made only of white space is reported as empty and not as broken JSON.
    QTest::newRow("blank") << "  \n"
                           << "Empty action args!" + expected;
    // This text has 17 characters, and column 17 is the last of them, the comma after which the
    // object breaks off. Lines and columns count from 1.
    QTest::newRow("not json")
        << R"({"from": "eosio",)"
        << "Wrong json format! The arguments are not JSON: unterminated object at line 1, column 17." + expected;
    QTest::newRow("bare word") << "transfer"
                               << "Wrong json format! The arguments are not JSON: illegal value at line 1, column 1." +
            expected;
}

// Shows that bad arguments are refused before anything happens: one warning box, no request, the
// panel untouched and SEND still enabled. A plain loopback server stands in for the node because
// its request count must stay zero.
void PushJobTest::badArgumentsWarn()
{
    QFETCH(QString, args);
    QFETCH(QString, message);
    LoopbackHttpServer server;
    pointAt(server.port());
    // This case builds a window of its own and never calls openWindow, so it looks up its widgets
    // itself and leaves page and sendButton unused.
    JobWindow window(fixture->wallets);
    auto* push = window.window->page(MainWindow::pushTab)->findChild<PushFrame*>();
    // Marks the panel with a finished section, so that a refusal which cleared the panel too early
    // would be caught below.
    window.window->outputFrame()->setRequestOutput(2, "earlier job", R"({"kept": true})");
    typeInto(push, "lineEditContractAccount", "eosio.token");
    typeInto(push, "lineEditContractAction", "transfer");
    typeInto(push, "lineEditPermission", "eosio");
    setPlainText(push, "textEditAction", args);

    QList<SeenBox> seen;
    ModalScript script;
    // The answer must be scripted before the click, because the box is modal and the click does
    // not return until it is closed.
    script.then(answerBox(&seen));
    QTest::mouseClick(push->findChild<QPushButton*>("pushButtonSend"), Qt::LeftButton);

    QVERIFY(script.finished());
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].title, QString("Error"));
    QCOMPARE(seen[0].text, message);
    QCOMPARE(seen[0].icon, QMessageBox::Warning);
    QVERIFY(!seen[0].hasParent);
    QCOMPARE(seen[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // Gives a request sent by mistake time to arrive; without the pause a count of zero would
    // prove little.
    QTest::qWait(200);
    QCOMPARE(server.requests().size(), 0);
    QCOMPARE(section(window.window->outputFrame(), 2).title, QString("earlier job"));
    QVERIFY(push->findChild<QPushButton*>("pushButtonSend")->isEnabled());
}

// Arguments given as an array must pack to the same bytes as an object would. The two names take 8
// bytes each, 32 hex digits, so the amount starts at position 32: 2.0000 SYS is 20000 units, hex
// 4e20, stored as 204e in place of 1027. The head is copied first because replace changes the
// string it is called on.
void PushJobTest::arrayArgumentsSentAsArray()
{
    startJob();
    fixture->secrets << unlockedWallet(fixture->wallets, "alpha", {devPrivateKey});
    fill(R"(["eosio", "eosio.token", "2.0000 SYS", "as array"])");
    send();
    QVERIFY(jobEnded());
    // The fields in the order the ABI declares them.
    QCOMPARE(actionData(panel()), QString(transferHead).replace(32, 4, "204e") + memoHex("as array"));
    QCOMPARE(fixture->proxy()->paths(), stagePaths);
    QVERIFY2(json(section(panel(), 3).response).contains("transaction_id"), qPrintable(section(panel(), 3).response));
}

// An empty warning column means that no box may appear. "typed before" in the shown column means
// that the text box must keep what it held.
void PushJobTest::importFile_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("choose");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("warning");
    QTest::newRow("json re-indented, keys sorted")
        << QByteArray(R"({"to":"bob","from":"eosio","amount":[1,2]})") << true
        << "{\n    \"amount\": [\n        1,\n        2\n    ],\n    \"from\": \"eosio\",\n    \"to\": \"bob\"\n}\n"
        << "";
    // The Windows line break inside the file disappears, because the box gets the parsed value
    // printed again and not the file's own text.
    QTest::newRow("array") << QByteArray("[\"eosio\",\r\n \"bob\"]") << true << "[\n    \"eosio\",\n    \"bob\"\n]\n"
                           << "";
    QTest::newRow("not json keeps the text") << QByteArray("from=eosio") << true << "typed before"
                                             << "illegal value at line 1, column 1";
    QTest::newRow("where, in lines and characters")
        << QByteArray("{\n  \"memo\": \"\xc3\xa9t\xc3\xa9\",\n  \"to\" \"bob\"\n}") << true << "typed before"
        << "missing name separator at line 3, column 8";
    QTest::newRow("empty file keeps the text") << QByteArray() << true << "typed before"
                                               << "illegal value at line 1, column 1";
    // The file holds valid JSON on purpose: if cancelling still loaded it, the box would change
    // and the row would fail.
    QTest::newRow("cancel keeps text") << QByteArray("{}") << false << "typed before"
                                       << "";
}

// A file that is not JSON says why and where, and leaves the box as it was.
void PushJobTest::importFile()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, choose);
    QFETCH(QString, warning);
    QFile file(fixture->folder.path("args.json"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
    file.close();

    // Declared before the frame that is given its address, so it is destroyed after it.
    OutputFrame output;
    PushFrame push(testSettings(), fixture->wallets, &output);
    setPlainText(&push, "textEditAction", "typed before");
    QString caption;
    QList<SeenBox> seen;
    ModalScript script;
    // Runs when the modal window opens inside the click below. Choosing and rejecting are both
    // deferred, so this step returns before the dialog closes.
    script.then([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        // Some other modal window is closed, so the click can return. The caption then stays empty
        // and the comparison with "Choose file" fails instead of the test hanging.
        if (!dialog) {
            QTimer::singleShot(0, modal, &QWidget::close);
            return;
        }
        caption = dialog->windowTitle();
        if (choose) {
            chooseFileLater(dialog, file.fileName());
        } else {
            QTimer::singleShot(0, dialog, &QDialog::reject);
        }
    });
    // The warning follows the file dialog, so it is the second step. On the other rows no step is
    // set for it.
    if (!warning.isEmpty())
        script.then(answerBox(&seen));
    QTest::mouseClick(push.findChild<QPushButton*>("pushButtonImportFile"), Qt::LeftButton);
    QVERIFY(script.finished());
    QVERIFY2(script.unexpected().isEmpty(), qPrintable(script.unexpected().join("\n")));
    QCOMPARE(caption, QString("Choose file"));
    // QTEST fetches the expected value from the "shown" column by itself, which is why that column
    // has no QFETCH above.
    QTEST(plainText(&push, "textEditAction"), "shown");
    if (warning.isEmpty())
        return;
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].icon, QMessageBox::Warning);
    QCOMPARE(seen[0].text,
        file.fileName() + " is not JSON: " + warning +
            ". Expected a JSON object of the action's fields; the arguments are as they were.");
}

// Checks the order in which keys are offered: wallets by name, and the keys by text within each.
// Alpha's four come first, then zulu's three, and mike adds none because it is locked, so seven
// keys are expected in all.
void PushJobTest::availableKeysByWalletThenKey()
{
    startJob();
    // Created out of name order, keys imported out of text order.
    QStringList zuluKeys, alphaKeys;
    QStringList zuluWifs, alphaWifs;
    for (int i = 0; i < 3; ++i) {
        const eos_key zulu, alpha;
        zuluKeys << QString::fromStdString(zulu.eos_public_key);
        zuluWifs << plainQString(zulu.wif_private_key);
        alphaKeys << QString::fromStdString(alpha.eos_public_key);
        alphaWifs << plainQString(alpha.wif_private_key);
    }
    fixture->secrets << zuluWifs << alphaWifs;
    fixture->secrets << unlockedWallet(fixture->wallets, "zulu", zuluWifs);
    // The development key goes into alpha last, after the three new ones. It is the one the node
    // asks for, so the push can still be signed.
    fixture->secrets << unlockedWallet(fixture->wallets, "alpha", alphaWifs + QStringList {devPrivateKey});
    fixture->secrets << unlockedWallet(fixture->wallets, "mike", {plainQString(eos_key().wif_private_key)});
    fixture->wallets.lock("mike");
    alphaKeys << devPublicKey;
    // Sorted only after the development key is added, because its place among the others depends
    // on their text.
    alphaKeys.sort();
    zuluKeys.sort();

    fill(transferArgs.arg("order"));
    send();
    QVERIFY(jobEnded());
    const QJsonArray offered = json(section(panel(), 2).request).value("available_keys").toArray();
    QCOMPARE(offered, QJsonArray::fromStringList(alphaKeys + zuluKeys));
    QCOMPARE(json(section(panel(), 2).response).value("required_keys").toArray(), QJsonArray({devPublicKey}));
    QVERIFY(json(section(panel(), 3).response).contains("transaction_id"));
}

void PushJobTest::keyNotHeldWhenSigning_data()
{
    QTest::addColumn<bool>("unlockedAtStart");
    QTest::addColumn<QString>("status");
    // No unlocked wallet: nothing is offered, and the node says no key it
    // was offered meets the authority.
    QTest::newRow("no wallet unlocked") << false
                                        << "get_required_keys failed: The node refused: None of the keys offered";
    // Locked while the node works out the keys: the job stops before
    // signing, naming the key and the wallet to unlock.
    QTest::newRow("wallet locked before signing") << true
                                                  << "signing failed: No unlocked wallet holds the required key " +
            devPublicKey + ". Unlock the wallet that holds it: alpha.";
}

// Both rows must stop after get_required_keys: the first because the node refuses an empty offer,
// the second because the wallet is locked by the time its key is needed.
void PushJobTest::keyNotHeldWhenSigning()
{
    QFETCH(bool, unlockedAtStart);
    QFETCH(QString, status);
    startJob();
    fixture->secrets << unlockedWallet(fixture->wallets, "alpha", {devPrivateKey});
    if (!unlockedAtStart)
        fixture->wallets.lock("alpha");
    // Locking when this request arrives puts the change exactly between offering the keys, which
    // are already in the request's body, and signing.
    connect(fixture->proxy(), &LoopbackHttpServer::requestArrived, this, [this](const QByteArray& path) {
        if (path.endsWith("/get_required_keys"))
            fixture->wallets.lock("alpha");
    });
    fill(transferArgs.arg("unsigned"));
    send();
    QVERIFY(jobEnded());

    // get_account is missing too, so the check that a wallet holds the key comes before the
    // authority is read.
    QCOMPARE(fixture->proxy()->paths(), stagePaths.mid(0, 3));
    QVERIFY2(statusLine(page).startsWith(status), qPrintable(statusLine(page)));
    const SectionView last = section(panel(), 3);
    // The three texts are joined, so the result is empty only if the title, request and response
    // all are.
    QCOMPARE(last.title + last.request + last.response, QString());
}

// The number of requests tells the two refusals apart: 4 includes get_account, 3 ends before it.
// %1 is replaced by the public key that the case creates; the second row has none and arg returns
// its text unchanged.
void PushJobTest::requiredKeyTheNodeLiesAbout_data()
{
    QTest::addColumn<QString>("lie");
    QTest::addColumn<int>("requests");
    QTest::addColumn<QString>("status");
    // A wallet key no authority of eosio@active lists: refused once the
    // authority is read, before anything is signed.
    QTest::newRow("foreign-required-key")
        << "foreign-required-key" << 4
        << "signing failed: The node named %1 as required, but the authority of eosio@active (threshold 1; keys: " +
            devPublicKey + " weight 1; accounts: none) does not list it";
    // A key no wallet holds: refused as before, without reading the authority.
    QTest::newRow("required-keys") << "required-keys" << 3
                                   << "signing failed: No unlocked wallet holds the required key "
                                      "EOS8frRbmLkLpVXEFn9Ab4pSuyeGNM8oorNCD7mRAh9EHs4yw8Zby. Import it into a wallet.";
}

void PushJobTest::requiredKeyTheNodeLiesAbout()
{
    QFETCH(QString, lie);
    QFETCH(int, requests);
    QFETCH(QString, status);
    QVERIFY2(fixture->startNode({"--profile", "today", "--lie", lie}), qPrintable(fixture->error()));
    openWindow();
    const eos_key foreign;
    const QString foreignWif = plainQString(foreign.wif_private_key);
    fixture->secrets << foreignWif;
    // The foreign key is imported beside the real one, so the wallet could sign with it. Only the
    // comparison with the account's authority can then refuse it.
    fixture->secrets << unlockedWallet(fixture->wallets, "alpha", {devPrivateKey, foreignWif});
    fill(transferArgs.arg("lied to"));
    send();
    QVERIFY(jobEnded());

    QCOMPARE(fixture->proxy()->paths(), stagePaths.mid(0, requests));
    const QString expected = status.arg(QString::fromStdString(foreign.eos_public_key));
    QVERIFY2(statusLine(page).startsWith(expected), qPrintable(statusLine(page) + "\n" + expected));
    // The sentence is required only on the foreign-key row; the other refusal has a different
    // wording.
    QVERIFY(statusLine(page).contains("Nothing was signed") || lie == "required-keys");
    const SectionView last = section(panel(), 3);
    QCOMPARE(last.title + last.request + last.response, QString());
}

// The status column must begin the status line, while the says column may stand anywhere in it.
// The last row uses this to find the node's own words further on.
void PushJobTest::authorizationAsTyped_data()
{
    QTest::addColumn<QString>("permission");
    QTest::addColumn<QString>("beside");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("says");
    const QString accepted = "The node accepted the transaction.";
    QTest::newRow("account alone") << "eosio"
                                   << "@active" << accepted << accepted;
    QTest::newRow("owner") << "eosio@owner"
                           << "" << accepted << accepted;
    QTest::newRow("a permission the account lacks")
        << "eosio@nosuch"
        << ""
        << "get_required_keys failed: The node refused: "
        << R"(permission '{"actor":"eosio","permission":"nosuch"}' does not exist)";
}

// The field's text is the authorization as written; "@active" is shown
// beside it only while it names no permission, and a permission the node
// does not know is refused with its words on the status line.
void PushJobTest::authorizationAsTyped()
{
    QFETCH(QString, permission);
    QFETCH(QString, beside);
    QFETCH(QString, status);
    QFETCH(QString, says);
    QVERIFY2(fixture->startNode({"--profile", "today"}), qPrintable(fixture->error()));
    openWindow();
    fixture->secrets << unlockedWallet(fixture->wallets, "alpha", {devPrivateKey});
    fill(transferArgs.arg("as typed"), permission);
    // Read before SEND, so the label must already follow what was typed in the field.
    QCOMPARE(page->findChild<QLabel*>("label_2")->text(), beside);
    send();
    QVERIFY(jobEnded());
    QVERIFY2(statusLine(page).startsWith(status) && statusLine(page).contains(says), qPrintable(statusLine(page)));
    // The request for the keys is shown even when the node refuses it, so the declared
    // authorization can be checked on each row.
    const QJsonArray declared = json(section(panel(), 2).request)
                                    .value("transaction")
                                    .toObject()
                                    .value("actions")
                                    .toArray()
                                    .at(0)
                                    .toObject()
                                    .value("authorization")
                                    .toArray();
    // Completes a bare account as the page should: "eosio" becomes "eosio@active", and the part
    // after the @ is "active". "eosio@owner" is kept and gives "owner".
    const QString level = permission.contains('@') ? permission : permission + "@active";
    QCOMPARE(declared, QJsonArray({QJsonObject {{"actor", "eosio"}, {"permission", level.section('@', 1)}}}));
}

void PushJobTest::actionsListedAreOneTransaction_data()
{
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("status");
    QTest::newRow("accepted") << "updateauth"
                              << "The node accepted the transaction.";
    // The faulty action is added second but moved to the top before SEND, so the message calls it
    // Action 1, counting from 1.
    QTest::newRow("an action the ABI lacks") << "updateauht"
                                             << "packing failed: Action 1 (eosio::updateauht): unknown action";
}

// Add copies the chosen action, the form edits the one chosen in the list,
// Up, Down and Remove reorder and drop entries, and SEND pushes the list in
// its order as one transaction, or nothing when one action is wrong.
void PushJobTest::actionsListedAreOneTransaction()
{
    QFETCH(QString, second);
    QFETCH(QString, status);
    QVERIFY2(fixture->startNode({"--profile", "today"}), qPrintable(fixture->error()));
    openWindow();
    fixture->secrets << unlockedWallet(fixture->wallets, "alpha", {devPrivateKey});
    auto* list = page->findChild<QListWidget*>("listWidgetActions");
    auto* remove = page->findChild<QPushButton*>("pushButtonRemoveAction");
    fill(transferArgs.arg("listed"));
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), QString("eosio.token::transfer (eosio)"));
    // The list can't be emptied: with one entry left, Remove is disabled.
    QVERIFY(!remove->isEnabled());

    QTest::mouseClick(page->findChild<QPushButton*>("pushButtonAddAction"), Qt::LeftButton);
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->currentRow(), 1);
    QCOMPARE(plainText(page, "textEditAction"), transferArgs.arg("listed"));
    // The raw string runs over a line break, which is white space in JSON. The form must give this
    // text back unchanged, break included, when its entry is chosen again.
    const QString update = R"({"account": "eosio", "permission": "extra", "parent": "active", "auth": {"threshold": 1,
        "keys": [{"key": ")" +
        devPublicKey + R"(", "weight": 1}], "accounts": [], "waits": []}})";
    typeInto(page, "lineEditContractAccount", "eosio");
    typeInto(page, "lineEditContractAction", second);
    typeInto(page, "lineEditPermission", "eosio@owner");
    setPlainText(page, "textEditAction", update);
    QCOMPARE(list->item(1)->text(), "eosio::" + second + " (eosio@owner)");

    // Going back to the first entry must reload its own values, which proves that the edits above
    // changed only the copy.
    list->setCurrentRow(0);
    QCOMPARE(plainText(page, "textEditAction"), transferArgs.arg("listed"));
    QCOMPARE(page->findChild<QLineEdit*>("lineEditPermission")->text(), QString("eosio"));
    // A third entry, moved first and removed again.
    QTest::mouseClick(page->findChild<QPushButton*>("pushButtonAddAction"), Qt::LeftButton);
    // The copy was placed right below its original, at row 1, so a single Up brings it to row 0.
    // Both rows hold the same transfer, so removing it leaves the transfer and the update.
    QTest::mouseClick(page->findChild<QPushButton*>("pushButtonActionUp"), Qt::LeftButton);
    QCOMPARE(list->currentRow(), 0);
    QTest::mouseClick(remove, Qt::LeftButton);
    QCOMPARE(list->count(), 2);
    // The update runs first, then the transfer.
    list->setCurrentRow(1);
    // The moved entry stays chosen: the form still shows the update, and Up is disabled because it
    // is now at the top.
    QTest::mouseClick(page->findChild<QPushButton*>("pushButtonActionUp"), Qt::LeftButton);
    QCOMPARE(list->item(0)->text(), "eosio::" + second + " (eosio@owner)");
    QCOMPARE(plainText(page, "textEditAction"), update);
    QVERIFY(!page->findChild<QPushButton*>("pushButtonActionUp")->isEnabled());

    send();
    QVERIFY(jobEnded());
    QVERIFY2(statusLine(page).startsWith(status), qPrintable(statusLine(page)));
    // Packing fails before the node is asked for keys, so the sections for get_required_keys and
    // push_transaction have no titles.
    if (second != "updateauth") {
        QCOMPARE(section(panel(), 2).title + section(panel(), 3).title, QString());
        return;
    }
    QStringList sent;
    for (const QJsonValue& action :
        json(section(panel(), 2).request).value("transaction").toObject().value("actions").toArray())
        sent << action.toObject().value("account").toString() + "::" + action.toObject().value("name").toString();
    QCOMPARE(sent, QStringList({"eosio::updateauth", "eosio.token::transfer"}));
    // One signature is enough for both actions, as it covers the transaction as a whole.
    QCOMPARE(json(section(panel(), 3).request).value("signatures").toArray().size(), 1);
    QCOMPARE(section(panel(), 3).title,
        "push_transaction, transaction id " + json(section(panel(), 3).response).value("transaction_id").toString());
}

// No node is started; the wallet is aimed at a port where nothing listens. The first section keeps
// its title, with no response, and the later ones stay blank.
void PushJobTest::nodeDownEndsAtFirstStage()
{
    const quint16 down = LoopbackHttpServer::closedPort();
    pointAt(down);
    openWindow();
    fixture->secrets << unlockedWallet(fixture->wallets, "alpha", {devPrivateKey});
    fill(transferArgs.arg("down"));
    send();
    QVERIFY(jobEnded());
    QCOMPARE(section(panel(), 0).title, stageTitles[0]);
    QCOMPARE(section(panel(), 0).response, QString());
    for (int i = 1; i < 4; ++i) {
        const SectionView later = section(panel(), i);
        QCOMPARE(later.title + later.request + later.response, QString());
    }
    QCOMPARE(statusLine(page),
        QString("get_abi failed: No reply: http://127.0.0.1:%1/v1/chain/get_abi cannot be reached: the "
                "connection was refused (nothing listens at that port).")
            .arg(down));
}

void PushJobTest::secondJobClearsPanel()
{
    startJob();
    fixture->secrets << unlockedWallet(fixture->wallets, "alpha", {devPrivateKey});
    fill(transferArgs.arg("first"));
    send();
    QVERIFY(jobEnded());
    const QString firstId = json(section(panel(), 3).response).value("transaction_id").toString();
    QVERIFY(!firstId.isEmpty());

    fill(transferArgs.arg("second"));
    send();
    // No events are processed between the click and these checks, so no reply can have come in.
    // The old job's text must have been cleared by SEND itself.
    for (int i = 1; i < 4; ++i) {
        const SectionView cleared = section(panel(), i);
        QCOMPARE(cleared.title + cleared.request + cleared.response, QString());
    }
    QCOMPARE(section(panel(), 0).response, QString());
    QVERIFY(jobEnded());
    // The contract's ABI is kept from the first job.
    QCOMPARE(section(panel(), 0).title, QString("get_abi (kept)"));
    QVERIFY(json(section(panel(), 0).response).contains("abi"));
    QVERIFY(actionData(panel()).endsWith(memoHex("second")));
    const QString secondId = json(section(panel(), 3).response).value("transaction_id").toString();
    QVERIFY(!secondId.isEmpty());
    QVERIFY(secondId != firstId);
    // Nine requests in all: five for the first job and four for the second, which leaves out
    // get_abi.
    QCOMPARE(fixture->proxy()->paths(), stagePaths + stagePaths.mid(1));
}

void PushJobTest::sendDisabledWhileJobRuns()
{
    startJob();
    fixture->secrets << unlockedWallet(fixture->wallets, "alpha", {devPrivateKey});
    fill(transferArgs.arg("once"));
    // Counts the requests that arrived while SEND was disabled. It must reach five, one for each
    // path, so the button was never enabled between stages.
    int disabledAt = 0;
    // The hook dies with this case: it uses the case's locals.
    QObject scope;
    connect(fixture->proxy(), &LoopbackHttpServer::requestArrived, &scope, [&](const QByteArray&) {
        if (!sendButton->isEnabled())
            ++disabledAt;
        // A second SEND in the middle of the job, by click and by the slot itself.
        QTest::mouseClick(sendButton, Qt::LeftButton);
        // A click on a disabled button does nothing, so the slot is also called directly to show
        // that it refuses a second job without the button's help.
        QMetaObject::invokeMethod(page, "on_pushButtonSend_clicked");
    });
    send();
    QVERIFY(!sendButton->isEnabled());
    QVERIFY(jobEnded());
    // A second job would send its requests after the first had ended; the pause gives them time to
    // be recorded.
    QTest::qWait(300);
    QCOMPARE(disabledAt, stagePaths.size());
    QCOMPARE(fixture->proxy()->paths(), stagePaths);
    QVERIFY(json(section(panel(), 3).response).contains("transaction_id"));
    QVERIFY(actionData(panel()).endsWith(memoHex("once")));
}

// The node answers get_abi and then hangs: Cancel ends the job at get_info
// at once, sends nothing more and gives SEND back.
void PushJobTest::cancelEndsJobAtItsStage()
{
    startJob();
    fixture->secrets << unlockedWallet(fixture->wallets, "alpha", {devPrivateKey});
    fill(transferArgs.arg("cancelled"));
    QObject scope;
    // The proxy is told to hang as get_info arrives, so the job is left waiting at a known stage.
    connect(fixture->proxy(), &LoopbackHttpServer::requestArrived, &scope, [this](const QByteArray& path) {
        if (path.endsWith("/get_info"))
            fixture->proxy()->hang();
    });
    send();
    auto* cancel = page->findChild<QPushButton*>("statusLineCancel");
    QVERIFY(cancel);
    // Only the start is compared, since more text follows the comma.
    QTRY_VERIFY_WITH_TIMEOUT(statusLine(page).startsWith("get_info: waiting, "), 10000);
    // isHidden looks at the button's own state, whereas isVisible would also be false if a parent
    // were not shown.
    QVERIFY(!cancel->isHidden());
    QVERIFY(!sendButton->isEnabled());

    QTest::mouseClick(cancel, Qt::LeftButton);
    // Checked straight after the click with no waiting, so cancelling must take effect within the
    // click.
    QVERIFY2(statusLine(page).startsWith("Cancelled at get_info. "), qPrintable(statusLine(page)));
    QVERIFY(sendButton->isEnabled());
    QVERIFY(cancel->isHidden());
    // The pause lets a late reply or a further request show itself; the request count, the empty
    // section and the status line are then checked.
    QTest::qWait(300);
    QCOMPARE(fixture->proxy()->paths(), stagePaths.mid(0, 2));
    QCOMPARE(section(panel(), 1).response, QString());
    QVERIFY(statusLine(page).startsWith("Cancelled at get_info. "));
}

// The node names another chain id on the second push: the page asks before
// anything is signed, and a "No" ends the job at get_info.
void PushJobTest::changedChainIdAsksTheUser()
{
    QVERIFY2(fixture->startNode({"--lie", "chain-id-changes"}), qPrintable(fixture->error()));
    openWindow();
    fixture->secrets << unlockedWallet(fixture->wallets, "alpha", {devPrivateKey});
    fill(transferArgs.arg("first"));
    send();
    QVERIFY(jobEnded());
    QCOMPARE(statusLine(page), QString("The node accepted the transaction."));

    // The script is made after the first push has been accepted, so its step can only answer a box
    // raised by the second.
    QList<SeenBox> seen;
    ModalScript script;
    script.then(answerBox(&seen));
    fill(transferArgs.arg("second"));
    send();
    QVERIFY(jobEnded());
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().title, QString("Chain id changed"));
    QCOMPARE(seen.first().buttons, QMessageBox::Yes | QMessageBox::No);
    QVERIFY2(statusLine(page).startsWith("get_info failed: The node at"), qPrintable(statusLine(page)));
    // The ABI is kept from the first push: the second asked for get_info alone.
    QCOMPARE(fixture->proxy()->paths(), stagePaths + stagePaths.mid(1, 1));
}

// The data folder holds another digest for eosio.token on this chain than
// the node's ABI has: the page asks, naming the contract and when the kept
// one was seen, and closing the box ends the job unsigned, the file as it was.
void PushJobTest::changedAbiAsksTheUser()
{
    const QString kept(64, 'e');
    // The file is keyed by chain id and then by contract. The recorded shape is empty, so the
    // actions in the node's ABI count as new, which is where "action transfer added" in the box
    // comes from.
    const QByteArray pins =
        QJsonDocument(QJsonObject {{QString(64, '0'),
                          QJsonObject {{"eosio.token",
                              QJsonObject {{"hash", kept}, {"first_seen", "2026-01-02T03:04:05Z"},
                                  {"last_seen", "2026-02-03T04:05:06Z"}, {"shape", QJsonObject()}}}}}})
            .toJson();
    // The path is relative to the fixture's fresh working folder. The file is written before
    // startJob so that it is there when the window opens.
    QVERIFY(QDir().mkpath("data"));
    QFile file("data/abi_hashes.json");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(pins);
    file.close();
    startJob();
    fixture->secrets << unlockedWallet(fixture->wallets, "alpha", {devPrivateKey});
    fill(transferArgs.arg("pinned"));

    QList<SeenBox> seen;
    ModalScript script;
    script.then(answerBox(&seen));
    send();
    QVERIFY(jobEnded());
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().title, QString("ABI changed"));
    QCOMPARE(seen.first().buttons, QMessageBox::Yes | QMessageBox::No);
    // The times must be reworded for the reader: 2026-01-02T03:04:05Z in the file appears as
    // 2026-01-02 03:04:05 UTC.
    for (const QString& part : {QString("eosio.token"), kept, QString("first seen 2026-01-02 03:04:05 UTC"),
             QString("last seen 2026-02-03 04:05:06 UTC"), QString("action transfer added")})
        QVERIFY2(seen.first().text.contains(part), qPrintable(seen.first().text));
    QVERIFY2(statusLine(page).startsWith("abi_hash failed: The ABI of eosio.token"), qPrintable(statusLine(page)));
    // get_info is sent before the question, since the record can be looked up only once the chain
    // id is known. get_required_keys is not reached.
    QCOMPARE(fixture->proxy()->paths(), stagePaths.mid(0, 2));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Compared byte for byte, so even an updated last_seen time would fail.
    QCOMPARE(file.readAll(), pins);
}

// Written out because the message hook has to be installed after the application object exists and
// before the first case runs. The result of qExec becomes the exit code, which is zero when no
// case failed.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    installWalletMessageHook();
    PushJobTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "PushEndToEndTest.moc"
