/*
 * Drives the Push page through its own widgets and holds what went over the wire against what the
 * Output panel shows. A case usually calls startJob, which links node, proxy and window by their
 * ports, then fill and send to act as the user, and jobEnded to let the replies come in. After
 * that the proxy's record and the panel are read side by side, since stage i of a job is both
 * request i and section i. Secrets a case creates go into one shared list, which cleanup looks for
 * in the recorded bodies.
 */
#include "Crypto/EosKey.h"
#include "DevNode.h"
#include "EachCaseAlone.h"
#include "LoopbackHttpServer.h"
#include "ModalScript.h"
#include "NodeJobsSupport.h"
#include "RecordingProxy.h"
#include "Wallet/EOSWalletManager.h"
#include "ui/ErrorBox.h"
#include "ui/MainWindow.h"
#include "ui/OutputFrame.h"
#include "ui/PushFrame.h"
#include "ui/TableFrame.h"

#include <QApplication>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// %1 takes the memo, which tells one job from another. The quantity is also the balance that
// transferIsAcceptedAndChangesBalance expects to read back.
const QString transferArgs = R"({"from": "eosio", "to": "eosio.token", "quantity": "1.0000 SYS", "memo": "%1"})";

// The order is that of the panel's sections and of stagePaths below. The cases use the positions
// as plain numbers, such as 0 for the packed arguments and 2 for the keys.
const QStringList stageTitles = {"abi_json_to_bin", "get_info", "get_required_keys", "push_transaction"};
const QList<QByteArray> stagePaths = {
    "/v1/chain/abi_json_to_bin", "/v1/chain/get_info", "/v1/chain/get_required_keys", "/v1/chain/push_transaction"};

// Anything but a JSON object, an array included, comes out as an empty object, so a wrong text
// shows as a missing value in the comparison that follows.
QJsonObject json(const QString& text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

} // namespace

// The Push page's four-stage job against the simulated node, through a proxy
// that records what is sent. Each case runs in a process of its own (see
// main) in a fresh working folder, so it starts with no wallets.
class PushJobTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls init before and cleanup after each data row, not just once for each function.
    void init();
    void cleanup();

    void transferIsAcceptedAndChangesBalance();
    void badArgumentsWarn_data();
    void badArgumentsWarn();
    void arrayArgumentsSentAsArray();
    void importFile_data();
    void importFile();
    void availableKeysByWalletThenKey();
    void keyNotHeldWhenSigning_data();
    void keyNotHeldWhenSigning();
    void nodeDownEndsAfterStageThree();
    void secondJobClearsPanel();
    void sendDisabledWhileJobRuns();

private:
    // A devnode behind a recording proxy, the main window, and its Push page.
    void startJob();
    void openWindow();
    void fill(const QString& args, const QString& actor = "eosio");
    void send();
    bool jobEnded();
    OutputFrame* panel() const { return job->window->outputFrame(); }

    std::unique_ptr<QTemporaryDir> folder;
    QString previous;
    // Each of these three uses the port of the one before, so cleanup takes them down in the
    // reverse order.
    std::unique_ptr<DevNode> node;
    std::unique_ptr<RecordingProxy> proxy;
    std::unique_ptr<JobWindow> job;
    // The window owns page and sendButton: both are valid only from openWindow until job is reset.
    PushFrame* page = nullptr;
    QPushButton* sendButton = nullptr;
    // Passwords and private keys that must not turn up in a request body.
    QStringList secrets;
};

// The folder has to be current before the wallet manager is first used, since the manager reads it
// only once.
void PushJobTest::init()
{
    previous = QDir::currentPath();
    folder = std::make_unique<QTemporaryDir>();
    QDir::setCurrent(folder->path());
    // Assigned, not appended, so nothing is carried over from the row before.
    secrets = QStringList {devPrivateKey};
}

void PushJobTest::cleanup()
{
    // Cases that talk to no node have no proxy, and so no record to search.
    if (proxy) {
        const QStringList leaked = secretsSent(proxy->requests(), secrets);
        QVERIFY2(leaked.isEmpty(), qPrintable(leaked.join('\n')));
    }
    // A case that failed half way can leave a box open. Closing the active one uncovers the next,
    // until none is left.
    while (QWidget* modal = QApplication::activeModalWidget())
        modal->close();
    job.reset();
    proxy.reset();
    node.reset();
    // Leaves the scratch folder before it is deleted, so the process does not stay in a folder
    // that is gone.
    QDir::setCurrent(previous);
    folder.reset();
}

// The node has to be started first, because the proxy needs its port. The pages then get the
// proxy's port, not the node's: requests sent straight to the node would leave the record empty.
void PushJobTest::startJob()
{
    node = std::make_unique<DevNode>();
    QVERIFY2(node->start(), qPrintable(node->error()));
    proxy = std::make_unique<RecordingProxy>(node->port());
    pointAt(proxy->port());
    openWindow();
}

// Finds the page by its type and the button by its object name, so renaming that widget has to be
// followed here. Both callers use pointAt first.
void PushJobTest::openWindow()
{
    job = std::make_unique<JobWindow>();
    page = job->window->page(MainWindow::pushTab)->findChild<PushFrame*>();
    QVERIFY(page);
    sendButton = page->findChild<QPushButton*>("pushButtonSend");
}

// Only the actor is typed; in stage 3 it appears with the permission "active". The default actor
// eosio has the development key, so a wallet holding that key can sign.
void PushJobTest::fill(const QString& args, const QString& actor)
{
    typeInto(page, "lineEditContractAccount", "eosio.token");
    typeInto(page, "lineEditContractAction", "transfer");
    setPlainText(page, "textEditAction", args);
    typeInto(page, "lineEditPermission", actor);
}

// Returns with the job still running: the first request is already in the panel, but replies need
// the event loop, which jobEnded turns.
void PushJobTest::send()
{
    QTest::mouseClick(sendButton, Qt::LeftButton);
}

// The page enables the button again when a job is over, so that is the sign waited for. It means
// something only after send has disabled the button. Gives false after 20 seconds.
bool PushJobTest::jobEnded()
{
    return QTest::qWaitFor([this] { return sendButton->isEnabled(); }, 20000);
}

void PushJobTest::transferIsAcceptedAndChangesBalance()
{
    startJob();
    secrets << unlockedWallet("alpha", {devPrivateKey});
    fill(transferArgs.arg("first"));
    send();
    QVERIFY(jobEnded());

    // Exactly four requests, in order. This comes first because the loop below indexes the record
    // with the same numbers.
    QCOMPARE(proxy->paths(), stagePaths);
    for (int i = 0; i < 4; ++i) {
        const SectionView shown = section(panel(), i);
        QCOMPARE(shown.title, stageTitles[i]);
        QVERIFY2(!shown.response.isEmpty(), qPrintable(stageTitles[i]));
        // The panel shows the body indented, so the recorded one is parsed and written out again
        // before comparing. Stage 1, get_info, has no body to parse and is checked after the loop.
        if (i != 1)
            QCOMPARE(shown.request, QString::fromUtf8(QJsonDocument::fromJson(proxy->requests()[i].body).toJson()));
    }
    QCOMPARE(section(panel(), 1).request, QString());
    QCOMPARE(proxy->requests()[1].body, QByteArray());

    const QJsonObject stage1 = json(section(panel(), 0).request);
    QCOMPARE(stage1.value("code").toString(), QString("eosio.token"));
    QCOMPARE(stage1.value("action").toString(), QString("transfer"));
    QCOMPARE(stage1.value("args").toObject().value("memo").toString(), QString("first"));
    const QJsonObject stage3 = json(section(panel(), 2).request);
    QCOMPARE(stage3.value("available_keys").toArray(), QJsonArray({devPublicKey}));
    const QJsonObject action = stage3.value("transaction").toObject().value("actions").toArray().at(0).toObject();
    // Ties two stages together: the action's data in stage 3 has to be the binargs that the node
    // returned in stage 0.
    QCOMPARE(action.value("data").toString(), json(section(panel(), 0).response).value("binargs").toString());
    QCOMPARE(action.value("authorization").toArray(),
        QJsonArray({QJsonObject {{"actor", "eosio"}, {"permission", "active"}}}));
    QCOMPARE(json(section(panel(), 2).response).value("required_keys").toArray(), QJsonArray({devPublicKey}));
    const QJsonObject pushed = json(section(panel(), 3).request);
    QCOMPARE(pushed.value("compression").toString(), QString("none"));
    QCOMPARE(pushed.value("packed_context_free_data").toString(), QString("00"));
    // One required key, hence one signature.
    QCOMPARE(pushed.value("signatures").toArray().size(), 1);
    const QJsonObject accepted = json(section(panel(), 3).response);
    QVERIFY2(
        accepted.contains("transaction_id") && !accepted.contains("error"), qPrintable(section(panel(), 3).response));

    // Reads the receiver's balance through the Table page, which pointAt has also aimed at the
    // proxy. This request is recorded too, so the check of paths has to stay above it.
    auto* table = job->window->page(MainWindow::tableTab)->findChild<TableFrame*>();
    typeInto(table, "lineEditCode", "eosio.token");
    typeInto(table, "lineEditScope", "eosio.token");
    typeInto(table, "lineEditTableName", "accounts");
    QTest::mouseClick(table->findChild<QPushButton*>("pushButtonGetTable"), Qt::LeftButton);
    // jobEnded watches only the Push page's button, so this reply is awaited by its text.
    QTRY_VERIFY_WITH_TIMEOUT(!plainText(table, "textEditOutput").isEmpty(), 10000);
    QCOMPARE(json(plainText(table, "textEditOutput")).value("rows").toArray(),
        QJsonArray({QJsonObject {{"balance", "1.0000 SYS"}}}));
}

void PushJobTest::badArgumentsWarn_data()
{
    QTest::addColumn<QString>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << ""
                           << "Empty action args!";
    QTest::newRow("not json") << R"({"from": "eosio",)"
                              << "Wrong json format!";
    // Spaces and a line break do not count as empty: they get the message for malformed JSON, not
    // the one for missing arguments.
    QTest::newRow("blank") << "  \n"
                           << "Wrong json format!";
    QTest::newRow("bare word") << "transfer"
                               << "Wrong json format!";
}

void PushJobTest::badArgumentsWarn()
{
    QFETCH(QString, args);
    QFETCH(QString, message);
    // Stands in for the node and only counts: a request that slips out despite the warning would
    // be seen here.
    LoopbackHttpServer server;
    pointAt(server.port());
    JobWindow window;
    auto* push = window.window->page(MainWindow::pushTab)->findChild<PushFrame*>();
    // Something for the panel to lose: a page that cleared it before checking the arguments would
    // wipe this section.
    window.window->outputFrame()->setRequestOutput(2, "earlier job", R"({"kept": true})");
    setPlainText(push, "textEditAction", args);

    QList<SeenBox> seen;
    ModalScript script;
    // Set up before the click, because the box is modal and the click does not return until the
    // box is closed.
    script.then(answerBox(&seen));
    QTest::mouseClick(push->findChild<QPushButton*>("pushButtonSend"), Qt::LeftButton);

    QVERIFY(script.finished());
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].title, QString("Error"));
    QCOMPARE(seen[0].text, message);
    QCOMPARE(seen[0].icon, QMessageBox::Warning);
    QVERIFY(!seen[0].hasParent);
    QCOMPARE(seen[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // Gives a stray request time to arrive before none is counted.
    QTest::qWait(200);
    QCOMPARE(server.requests().size(), 0);
    QCOMPARE(section(window.window->outputFrame(), 2).title, QString("earlier job"));
    QVERIFY(push->findChild<QPushButton*>("pushButtonSend")->isEnabled());
}

// Arguments given by position instead of by name have to reach the node as an array and be
// accepted. The body is read from the proxy, so it is what was really sent.
void PushJobTest::arrayArgumentsSentAsArray()
{
    startJob();
    secrets << unlockedWallet("alpha", {devPrivateKey});
    fill(R"(["eosio", "eosio.token", "2.0000 SYS", "as array"])");
    send();
    QVERIFY(jobEnded());
    const QJsonObject sent = QJsonDocument::fromJson(proxy->requests().at(0).body).object();
    QCOMPARE(sent.value("args").toArray(), QJsonArray({"eosio", "eosio.token", "2.0000 SYS", "as array"}));
    QCOMPARE(proxy->paths(), stagePaths);
    QVERIFY2(json(section(panel(), 3).response).contains("transaction_id"), qPrintable(section(panel(), 3).response));
}

void PushJobTest::importFile_data()
{
    QTest::addColumn<QByteArray>("contents");
    // False turns the dialog down instead of accepting the file.
    QTest::addColumn<bool>("choose");
    QTest::addColumn<QString>("shown");
    // QJsonObject keeps its keys sorted, so to, from, amount come back as amount, from, to, while
    // the array keeps its order 1, 2.
    QTest::newRow("json re-indented, keys sorted")
        << QByteArray(R"({"to":"bob","from":"eosio","amount":[1,2]})") << true
        << "{\n    \"amount\": [\n        1,\n        2\n    ],\n    \"from\": \"eosio\",\n    \"to\": \"bob\"\n}\n";
    QTest::newRow("array") << QByteArray("[\"eosio\",\r\n \"bob\"]") << true << "[\n    \"eosio\",\n    \"bob\"\n]\n";
    // Contents that do not parse empty the field, replacing what was typed; only a cancelled
    // dialog keeps the old text.
    QTest::newRow("not json empties") << QByteArray("from=eosio") << true << "";
    QTest::newRow("empty file empties") << QByteArray() << true << "";
    // The contents are valid JSON on purpose: if the file were read after all, the text would
    // change.
    QTest::newRow("cancel keeps text") << QByteArray("{}") << false << "typed before";
}

void PushJobTest::importFile()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, choose);
    QFile file(folder->filePath("args.json"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
    // Closed before the click, so the contents are on disk when the page reads them.
    file.close();

    // Declared before the page that is given its address, so it is destroyed after it.
    OutputFrame output;
    PushFrame push(testSettings(), &output);
    setPlainText(&push, "textEditAction", "typed before");
    QString caption;
    ModalScript script;
    script.then([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        // Some other modal came up: it is closed so that the click can return, and the empty
        // caption then fails the case.
        if (!dialog) {
            QTimer::singleShot(0, modal, &QWidget::close);
            return;
        }
        caption = dialog->windowTitle();
        if (choose) {
            dialog->selectFile(file.fileName());
            // Put off to the next turn of the event loop, so the dialog closes only after this
            // handler has returned.
            QTimer::singleShot(0, dialog, &QDialog::accept);
        } else {
            QTimer::singleShot(0, dialog, &QDialog::reject);
        }
    });
    QTest::mouseClick(push.findChild<QPushButton*>("pushButtonImportFile"), Qt::LeftButton);
    QVERIFY(script.finished());
    QCOMPARE(caption, QString("Choose file"));
    QTEST(plainText(&push, "textEditAction"), "shown");
}

// Wallets are offered in order of name, and the keys of each in order of text. It is not one sort
// over all keys: every key of alpha comes before the first of zulu.
void PushJobTest::availableKeysByWalletThenKey()
{
    startJob();
    // Created out of name order, keys imported out of text order.
    QStringList zuluKeys, alphaKeys;
    QStringList zuluWifs, alphaWifs;
    for (int i = 0; i < 3; ++i) {
        const eos_key zulu, alpha;
        zuluKeys << QString::fromStdString(zulu.eos_public_key);
        zuluWifs << QString::fromStdString(zulu.wif_private_key);
        alphaKeys << QString::fromStdString(alpha.eos_public_key);
        alphaWifs << QString::fromStdString(alpha.wif_private_key);
    }
    secrets << zuluWifs << alphaWifs;
    secrets << unlockedWallet("zulu", zuluWifs);
    secrets << unlockedWallet("alpha", alphaWifs + QStringList {devPrivateKey});
    secrets << unlockedWallet("mike", {QString::fromStdString(eos_key().wif_private_key)});
    // Still holds a key, but a locked wallet has nothing to offer, so that key must be missing
    // from the list below.
    EOSWalletManager::instance()->lock("mike");
    // The development key is in alpha too and is sorted among its keys, which makes four from
    // alpha and three from zulu.
    alphaKeys << devPublicKey;
    alphaKeys.sort();
    zuluKeys.sort();

    fill(transferArgs.arg("order"));
    send();
    QVERIFY(jobEnded());
    const QJsonArray offered = json(section(panel(), 2).request).value("available_keys").toArray();
    // Seven keys are offered, of which the node names just the one it needs.
    QCOMPARE(offered, QJsonArray::fromStringList(alphaKeys + zuluKeys));
    QCOMPARE(json(section(panel(), 2).response).value("required_keys").toArray(), QJsonArray({devPublicKey}));
    QVERIFY(json(section(panel(), 3).response).contains("transaction_id"));
}

void PushJobTest::keyNotHeldWhenSigning_data()
{
    QTest::addColumn<bool>("unlockedAtStart");
    // How many of the four stages go out, and the index of the section that shows the refusal.
    QTest::addColumn<int>("requests");
    QTest::addColumn<int>("errorSection");
    // No unlocked wallet: nothing is offered, the node names no key, and the
    // job ends after stage 3.
    QTest::newRow("no wallet unlocked") << false << 3 << 2;
    // Locked while the node works out the keys: the transaction goes out
    // unsigned and the node refuses it.
    QTest::newRow("wallet locked before signing") << true << 4 << 3;
}

void PushJobTest::keyNotHeldWhenSigning()
{
    QFETCH(bool, unlockedAtStart);
    QFETCH(int, requests);
    QFETCH(int, errorSection);
    startJob();
    secrets << unlockedWallet("alpha", {devPrivateKey});
    if (!unlockedAtStart)
        EOSWalletManager::instance()->lock("alpha");
    // The signal comes before the request goes on to the node. By then the body already offers the
    // key, so the node names it, but the wallet is locked when the time comes to sign. In the row
    // that starts locked this changes nothing.
    connect(proxy.get(), &RecordingProxy::requestArrived, this, [](const QByteArray& path) {
        if (path.endsWith("/get_required_keys"))
            EOSWalletManager::instance()->lock("alpha");
    });
    fill(transferArgs.arg("unsigned"));
    send();
    QVERIFY(jobEnded());

    QCOMPARE(proxy->paths(), stagePaths.mid(0, requests));
    const QJsonObject refusal = json(section(panel(), errorSection).response);
    QCOMPARE(refusal.value("error").toObject().value("name").toString(), QString("unsatisfied_authorization"));
    // Either the push went out with an empty list of signatures, or its section was never filled.
    if (errorSection == 3)
        QCOMPARE(json(section(panel(), 3).request).value("signatures").toArray(), QJsonArray());
    else
        QCOMPARE(section(panel(), 3).title, QString());
}

// Without replies the first three stages still go out one after another, each with its title and
// an empty response. The transaction is pushed only once keys are known, so the fourth section
// stays blank. There is no proxy here, so cleanup has no record to search.
void PushJobTest::nodeDownEndsAfterStageThree()
{
    pointAt(LoopbackHttpServer::closedPort());
    openWindow();
    secrets << unlockedWallet("alpha", {devPrivateKey});
    fill(transferArgs.arg("down"));
    send();
    QVERIFY(jobEnded());
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(section(panel(), i).title, stageTitles[i]);
        QCOMPARE(section(panel(), i).response, QString());
    }
    QVERIFY(json(section(panel(), 2).request).contains("transaction"));
    const SectionView last = section(panel(), 3);
    // The three texts joined are empty only if each of them is.
    QCOMPARE(last.title + last.request + last.response, QString());
}

void PushJobTest::secondJobClearsPanel()
{
    startJob();
    secrets << unlockedWallet("alpha", {devPrivateKey});
    fill(transferArgs.arg("first"));
    send();
    QVERIFY(jobEnded());
    const QString firstId = json(section(panel(), 3).response).value("transaction_id").toString();
    QVERIFY(!firstId.isEmpty());

    fill(transferArgs.arg("second"));
    send();
    // Checked before the event loop runs again: the old sections are already cleared and the new
    // first request is shown, but no reply can have come in. After jobEnded the sections would be
    // full again.
    for (int i = 1; i < 4; ++i) {
        const SectionView cleared = section(panel(), i);
        QCOMPARE(cleared.title + cleared.request + cleared.response, QString());
    }
    QCOMPARE(section(panel(), 0).response, QString());
    QVERIFY(section(panel(), 0).request.contains("second"));
    QVERIFY(jobEnded());
    const QString secondId = json(section(panel(), 3).response).value("transaction_id").toString();
    QVERIFY(!secondId.isEmpty());
    // The memos differ, so the transactions and their ids do too.
    QVERIFY(secondId != firstId);
    QCOMPARE(proxy->paths(), stagePaths + stagePaths);
}

void PushJobTest::sendDisabledWhileJobRuns()
{
    startJob();
    secrets << unlockedWallet("alpha", {devPrivateKey});
    fill(transferArgs.arg("once"));
    // Counts requests that reach the proxy while the button is disabled: four, one for each stage.
    int disabledAt = 0;
    // The hook dies with this case: it uses the case's locals.
    QObject scope;
    connect(proxy.get(), &RecordingProxy::requestArrived, &scope, [&](const QByteArray&) {
        if (!sendButton->isEnabled())
            ++disabledAt;
        // A second SEND in the middle of the job, by click and by the slot itself.
        QTest::mouseClick(sendButton, Qt::LeftButton);
        // A click on a disabled button does nothing, so the slot is also called by name. A second
        // job started either way would add to the recorded paths.
        QMetaObject::invokeMethod(page, "on_pushButtonSend_clicked");
    });
    send();
    QVERIFY(!sendButton->isEnabled());
    QVERIFY(jobEnded());
    // Leaves time for requests of an unwanted second job to show up.
    QTest::qWait(300);
    QCOMPARE(disabledAt, 4);
    QCOMPARE(proxy->paths(), stagePaths);
    QVERIFY(json(section(panel(), 3).response).contains("transaction_id"));
    QVERIFY(section(panel(), 0).request.contains("once"));
}

int main(int argc, char* argv[])
{
    // The wallet manager is one per process and reads the working folder
    // once: run without arguments, every case gets a process of its own.
    if (argc == 1)
        return runEachCaseAlone(argc, argv);
    // With arguments, QtTest runs the cases they name, here in this process.
    QApplication app(argc, argv);
    installWalletMessageHook();
    PushJobTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "PushJobTest.moc"
