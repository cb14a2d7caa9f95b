// Every node job against the simulated node in each of its fault modes: the
// job ends (no crash, no hang), its boxes show what a broken or slow reply
// should show, and its button then runs the job again against a node that
// answers.

#include "Crypto/EosKey.h"
#include "ReplyWatch.h"
#include "Wallet/EOSWalletManager.h"
#include "support/DevKeys.h"
#include "support/DevNode.h"
#include "support/EachCaseAlone.h"
#include "support/JobWindow.h"
#include "support/ModalScript.h"
#include "support/ScratchWorkingDir.h"
#include "support/UnlockedWallet.h"
#include "support/WidgetText.h"
#include "ui/AccountFrame.h"
#include "ui/CreateAccountFrame.h"
#include "ui/MainWindow.h"
#include "ui/OutputFrame.h"
#include "ui/PushFrame.h"
#include "ui/Settings.h"
#include "ui/SettingsFrame.h"
#include "ui/TableFrame.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

namespace {

// A reply that never comes ends at the deadline the settings give, short
// here; in the one row that keeps the settings' defaults, at the client's
// 30-second inactivity timeout.
constexpr int shortDeadlineS = 5;
constexpr int hangTimeoutMs = 12000;
constexpr int defaultHangTimeoutMs = 45000;
constexpr int replyTimeoutMs = 15000;
// A whole row, whose replies all come: two jobs and a node started.
constexpr int rowTimeoutMs = 30000;

const char* const faultModes[] = {"empty", "html", "truncate", "garbage", "huge", "slow:1500", "hang", "reset"};

// Only these modes still deliver the node's JSON (late, or padded).
bool deliversJson(const QString& mode)
{
    return mode == "huge" || mode.startsWith("slow");
}

// A late reply is shown whole. Of the padded one the box may show only a
// part, as long as it shows it as JSON.
bool showsReply(const QString& box, const QString& mode, const QString& expected)
{
    return mode == "huge" ? box.startsWith("{") : box.contains(expected);
}

int timeoutFor(const QString& mode)
{
    return mode == "hang" ? hangTimeoutMs : replyTimeoutMs;
}

// Every row but the one that shows the defaults: pages hand this deadline
// to their jobs.
void useShortDeadline(bool shortDeadline)
{
    testSettings().request_deadline_s = shortDeadline ? shortDeadlineS : Settings().request_deadline_s;
}

void setText(QWidget* page, const char* name, const QString& text)
{
    page->findChild<QLineEdit*>(name)->setText(text);
}

QString boxText(QWidget* page, const char* name)
{
    return plainText(page, name);
}

// CONNECT's get_info, then its probes of get_abi, compute_transaction,
// push_transaction and Hyperion.
constexpr int connectReplies = 5;

const char* const pushStages[] = {"/v1/chain/get_abi", "/v1/chain/get_info", "/v1/chain/get_required_keys",
    "/v1/chain/get_account", "/v1/chain/push_transaction"};
constexpr int pushStageCount = 5;
// The Output section of each push stage: get_account came after the four
// first stages and has section 4.
const int pushSections[] = {0, 1, 2, 4, 3};
// Create account reads its creator's authority the same way.
const char* const createAccountStages[] = {"/v1/chain/get_abi", "/v1/chain/get_info", "/v1/chain/get_required_keys",
    "/v1/chain/get_account", "/v1/chain/push_transaction"};
constexpr int createAccountStageCount = 5;

// Stands for the replies of a job that looks up its push: as many as it
// takes.
constexpr int untilTheJobEnds = -1;

// The requests a job with the fault on the stage at index sends: a broken
// reply ends the job at its stage. A push, the last stage, whose reply is
// broken may have gone in: the job looks it up by its id until found, where
// the simulated node (2018's) has no get_transaction_status and its Hyperion
// finds it once its block is made.
int requestsUntil(const QString& fault, int index, int stages)
{
    if (deliversJson(fault))
        return stages;
    return index == stages - 1 ? untilTheJobEnds : index + 1;
}

int stageIndex(const char* const* stages, int count, const QString& stage)
{
    return int(std::find(stages, stages + count, stage) - stages);
}

// The page's status line names the stage that ended the job.
QString statusLine(QWidget* page)
{
    return page->findChild<QLabel*>("statusLine")->text();
}

// A query sub-tab of the Account page, and the replies one click takes on
// a 2018 node with Hyperion on its port: when the node answers (also late or
// padded), when no reply is JSON, and once a history source has answered
// (it is asked first from then on).
struct Query {
    const char* tab;
    const char* edit;
    const char* button;
    const char* output;
    const char* text;
    const char* replyKey;
    int answeredReplies;
    int brokenReplies;
    int rememberedReplies;
};

// The account's summary asks two more requests once the account is read;
// transactions come from Hyperion v2 first; servants from Hyperion after the
// node's get_accounts_by_authorizers is not found. A history search that
// reads nothing has asked each of its three sources.
const Query queries[] = {
    {"tabGetAccount", "lineEditGetAccountName", "pushButtonGetAccount", "textEditGetAccountOutput", "eosio",
        "\"account_name\"", 3, 1, 3},
    {"tabGetTransaction", "lineEditGetTransactions", "pushButtonGetTransactions", "textEditGetTransactionsOutput",
        "eosio", "\"actions\"", 1, 3, 1},
    {"tabGetServents", "lineEditGetServants", "pushButtonGetServants", "textEditGetServantsOutput", "eosio",
        "\"controlled_accounts\"", 2, 3, 1},
};

// The node's reply to one request, read straight from it; empty when it
// gives none.
QJsonObject ask(quint16 port, const QString& path, const QJsonObject& body)
{
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(QString("http://127.0.0.1:%1%2").arg(port).arg(path)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QNetworkReply* reply = network.post(request, QJsonDocument(body).toJson());
    const bool finished = QTest::qWaitFor([reply] { return reply->isFinished(); }, replyTimeoutMs);
    const QJsonObject answer = finished ? QJsonDocument::fromJson(reply->readAll()).object() : QJsonObject();
    delete reply;
    return answer;
}

// The public keys of the WIF texts found in what the user was shown.
QStringList publicKeysShown(const QStringList& texts)
{
    const QRegularExpression wifShape("5[HJK][1-9A-HJ-NP-Za-km-z]{49}");
    QStringList keys;
    for (const QString& text : texts) {
        auto match = wifShape.globalMatch(text);
        while (match.hasNext())
            keys << QString::fromStdString(eos_key::get_eos_public_key_by_wif(match.next().captured().toStdString()));
    }
    return keys;
}

} // namespace

class NodeFaultTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void settingsConnect_data();
    void settingsConnect();
    void getTable_data();
    void getTable();
    void accountQueries_data();
    void accountQueries();
    void pushJob_data();
    void pushJob();
    void createAccount_data();
    void createAccount();

private:
    void faultRows();
    void stageRows(const char* const* stages, int count);
    QString nextName();
    QMap<QString, QString> walletKeys() const;
    QMap<QString, QString> walletFileKeys() const;
    bool click(QWidget* page, const char* button, ReplyWatch& watch, int replies, int timeoutMs);
    std::unique_ptr<JobWindow> openOn(DevNode& node, const QString& fault, const char* tab);

    std::unique_ptr<ScratchWorkingDir> work;
    std::unique_ptr<EOSWalletManager> wallets;
    DevNode healthy;
    QString walletPassword;
    int names = 0;
};

void NodeFaultTest::initTestCase()
{
    work = std::make_unique<ScratchWorkingDir>();
    wallets = std::make_unique<EOSWalletManager>(work->path("data"));
    QVERIFY2(healthy.start(), qPrintable(healthy.error()));
    // The jobs that sign find the development key in this wallet.
    walletPassword = unlockedWallet(*wallets, "default", {devPrivateKey});
    QVERIFY(!walletPassword.isEmpty());
    QCOMPARE(walletKeys().size(), 1);
}

void NodeFaultTest::cleanupTestCase()
{
    wallets.reset();
    work.reset();
}

void NodeFaultTest::init()
{
    useShortDeadline(true);
}

void NodeFaultTest::faultRows()
{
    QTest::addColumn<QString>("fault");
    for (const char* mode : faultModes)
        QTest::newRow(mode) << QString(mode);
}

void NodeFaultTest::stageRows(const char* const* stages, int count)
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("stage");
    for (int i = 0; i < count; ++i) {
        for (const char* mode : faultModes)
            QTest::addRow("%s %s", mode, stages[i]) << QString(mode) << QString(stages[i]);
    }
}

// Account names that no earlier case used: "flt" and five more letters.
QString NodeFaultTest::nextName()
{
    QString name = "flt";
    for (int n = names++, i = 0; i < 5; ++i, n /= 26)
        name += QChar('a' + n % 26);
    return name;
}

QMap<QString, QString> NodeFaultTest::walletKeys() const
{
    return wallets->listKeys(state_unlocked).value("default").listKeys();
}

QMap<QString, QString> NodeFaultTest::walletFileKeys() const
{
    EOSWalletManager reader;
    reader.openAll();
    reader.unlock("default", walletPassword);
    return reader.listKeys(state_unlocked).value("default").listKeys();
}

// Clicks the button and waits until the job has had its replies; false
// when the job hung or the button was left disabled.
bool NodeFaultTest::click(QWidget* page, const char* button, ReplyWatch& watch, int replies, int timeoutMs)
{
    QPushButton* pushButton = page->findChild<QPushButton*>(button);
    if (!pushButton || !pushButton->isEnabled())
        return false;
    const int before = watch.finished();
    QTest::mouseClick(pushButton, Qt::LeftButton);
    if (replies == untilTheJobEnds)
        return QTest::qWaitFor([pushButton] { return pushButton->isEnabled(); }, timeoutMs);
    if (!watch.waitFor(before + replies, timeoutMs))
        return false;
    // No request may follow the job's last one.
    QTest::qWait(100);
    return watch.finished() == before + replies && pushButton->isEnabled();
}

// Starts the node with the fault and opens a main window on it at the tab;
// none when the node does not come up.
std::unique_ptr<JobWindow> NodeFaultTest::openOn(DevNode& node, const QString& fault, const char* tab)
{
    if (!node.start({"--fault", fault})) {
        qWarning("%s", qPrintable(node.error()));
        return nullptr;
    }
    pointAt(node.port());
    auto job = std::make_unique<JobWindow>(*wallets);
    // The Wallet tab opens every wallet file afresh, locked.
    wallets->unlock("default", walletPassword);
    showTab(job->window.get(), tab);
    return job;
}

void NodeFaultTest::settingsConnect_data()
{
    faultRows();
}

void NodeFaultTest::settingsConnect()
{
    QFETCH(QString, fault);
    DevNode node;
    QVERIFY2(node.start({"--fault", fault}), qPrintable(node.error()));
    SettingsFrame page(testSettings());
    page.show();
    ReplyWatch watch;
    setText(&page, "lineEditUrl", "127.0.0.1");
    setText(&page, "lineEditPort", QString::number(node.port()));
    setPlainText(&page, "textEditOutput", "an earlier reply");

    // A get_info the page can read is followed by the four endpoint probes.
    QVERIFY(click(&page, "pushButtonConnect", watch, deliversJson(fault) ? connectReplies : 1, timeoutFor(fault)));
    const QString status = page.findChild<QLabel*>("statusLine")->text();
    if (deliversJson(fault)) {
        QVERIFY(showsReply(boxText(&page, "textEditOutput"), fault, "\"head_block_id\""));
    } else {
        QCOMPARE(boxText(&page, "textEditOutput"), QString());
        // Never reported as connected, and the address tried is named.
        QVERIFY2(status.startsWith("get_info failed: ") && status.contains(QString::number(node.port())),
            qPrintable(status));
    }

    setText(&page, "lineEditPort", QString::number(healthy.port()));
    QVERIFY(click(&page, "pushButtonConnect", watch, connectReplies, replyTimeoutMs));
    QVERIFY(boxText(&page, "textEditOutput").contains("\"head_block_id\""));
    QVERIFY2(page.findChild<QLabel*>("statusLine")->text().startsWith("Connected: server "),
        qPrintable(page.findChild<QLabel*>("statusLine")->text()));
}

void NodeFaultTest::getTable_data()
{
    faultRows();
}

void NodeFaultTest::getTable()
{
    QFETCH(QString, fault);
    DevNode node;
    QVERIFY2(node.start({"--fault", fault}), qPrintable(node.error()));
    pointAt(node.port());
    TableFrame page(testSettings());
    page.show();
    ReplyWatch watch;
    setText(&page, "lineEditCode", "eosio.token");
    setText(&page, "lineEditScope", "eosio");
    setText(&page, "lineEditTableName", "accounts");
    setPlainText(&page, "textEditOutput", "an earlier reply");

    QVERIFY(click(&page, "pushButtonGetTable", watch, 1, timeoutFor(fault)));
    QVERIFY(boxText(&page, "textEditInput").contains("\"accounts\""));
    // The reply is read off the GUI thread: it shows a moment after it came.
    if (deliversJson(fault))
        QTRY_VERIFY_WITH_TIMEOUT(showsReply(boxText(&page, "textEditOutput"), fault, "SYS"), replyTimeoutMs);
    else
        QCOMPARE(boxText(&page, "textEditOutput"), QString("an earlier reply"));
    QTRY_VERIFY_WITH_TIMEOUT(!statusLine(&page).isEmpty(), replyTimeoutMs);
    QVERIFY2(statusLine(&page).startsWith(deliversJson(fault) ? "1 row(s)" : "get_table_rows failed: "),
        qPrintable(statusLine(&page)));

    pointAt(healthy.port());
    QVERIFY(click(&page, "pushButtonGetTable", watch, 1, replyTimeoutMs));
    QTRY_VERIFY_WITH_TIMEOUT(boxText(&page, "textEditOutput").contains("SYS"), replyTimeoutMs);
}

void NodeFaultTest::accountQueries_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("query");
    for (int q = 0; q < 3; ++q) {
        for (const char* mode : faultModes)
            QTest::addRow("%s %s", mode, queries[q].button) << QString(mode) << q;
    }
}

void NodeFaultTest::accountQueries()
{
    QFETCH(QString, fault);
    QFETCH(int, query);
    const Query& q = queries[query];
    // The one row with the settings' defaults: a silent node is given up on
    // at the 30-second inactivity timeout, before the longer deadline.
    const bool byDefault = fault == "hang" && query == 0;
    useShortDeadline(!byDefault);
    DevNode node;
    QVERIFY2(node.start({"--fault", fault}), qPrintable(node.error()));
    pointAt(node.port());
    AccountFrame page(testSettings(), *wallets);
    page.show();
    showTab(&page, q.tab);
    ReplyWatch watch;
    typeInto(&page, q.edit, q.text);
    setPlainText(&page, q.output, "an earlier reply");

    const int replies = deliversJson(fault) ? q.answeredReplies : q.brokenReplies;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(click(&page, q.button, watch, replies, (byDefault ? defaultHangTimeoutMs : timeoutFor(fault)) * replies));
    if (byDefault) {
        QVERIFY(clock.elapsed() >= 29000);
        const QString line = page.findChild<QLabel*>("labelAccountStatus")->text();
        QVERIFY2(line.contains("cannot be reached: it timed out, with no answer within 30 s"), qPrintable(line));
    }
    // The reply is read off the GUI thread: it shows a moment after it came.
    if (deliversJson(fault))
        QTRY_VERIFY_WITH_TIMEOUT(showsReply(boxText(&page, q.output), fault, q.replyKey), replyTimeoutMs);
    else
        QCOMPARE(boxText(&page, q.output), QString("an earlier reply"));

    pointAt(healthy.port());
    const int again = deliversJson(fault) ? q.rememberedReplies : q.answeredReplies;
    QVERIFY(click(&page, q.button, watch, again, replyTimeoutMs));
    QTRY_VERIFY_WITH_TIMEOUT(boxText(&page, q.output).contains(q.replyKey), replyTimeoutMs);
}

void NodeFaultTest::pushJob_data()
{
    stageRows(pushStages, pushStageCount);
}

// A transfer of the development account's tokens with the fault on one
// stage's replies: a reply that is no JSON ends the job at that stage, with
// its reply box empty, no later request and the stage named on the status
// line, but a push whose reply is spoiled is found out by its id; a late or
// padded reply lets it run to its end. SEND works again.
void NodeFaultTest::pushJob()
{
    QFETCH(QString, fault);
    QFETCH(QString, stage);
    DevNode node;
    const std::unique_ptr<JobWindow> job = openOn(node, fault + ":" + stage, "tabPush");
    QVERIFY(job);
    PushFrame* page = job->window->page(MainWindow::pushTab)->findChild<PushFrame*>();
    QVERIFY(page);
    ModalScript boxes;
    ReplyWatch watch;
    typeInto(page, "lineEditContractAccount", "eosio.token");
    typeInto(page, "lineEditContractAction", "transfer");
    typeInto(page, "lineEditPermission", "eosio");
    const auto transfer = [page, this] {
        setPlainText(page, "textEditAction",
            QString(R"({"from": "eosio", "to": "eosio.token", "quantity": "0.0001 SYS", "memo": "%1"})")
                .arg(nextName()));
    };
    transfer();

    const bool broken = !deliversJson(fault);
    const int index = stageIndex(pushStages, pushStageCount, stage);
    QVERIFY(click(page, "pushButtonSend", watch, requestsUntil(fault, index, pushStageCount), timeoutFor(fault)));
    const SectionView faulted = section(job->window->outputFrame(), pushSections[index]);
    if (broken && index == pushStageCount - 1) {
        // The node ran the push whose reply it spoiled: the job finds it by
        // its id in the node's Hyperion.
        QCOMPARE(faulted.response, QString());
        QTRY_VERIFY2_WITH_TIMEOUT(
            statusLine(page).contains("went in: its reply was lost"), qPrintable(statusLine(page)), replyTimeoutMs);
    } else if (broken) {
        QCOMPARE(faulted.response, QString());
        QVERIFY2(statusLine(page).startsWith(stage.section('/', -1) + " failed: "), qPrintable(statusLine(page)));
        for (int later = index + 1; later < pushStageCount; ++later)
            QCOMPARE(section(job->window->outputFrame(), pushSections[later]).title, QString());
    } else {
        // A padded reply is large enough to be read on a thread of its own.
        QTRY_VERIFY2_WITH_TIMEOUT(section(job->window->outputFrame(), pushSections[index]).response.startsWith("{"),
            qPrintable(faulted.response.left(200)), replyTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(
            section(job->window->outputFrame(), 3).response.contains("\"transaction_id\""), replyTimeoutMs);
    }
    QVERIFY2(boxes.unexpected().isEmpty(), qPrintable(boxes.unexpected().join("\n---\n")));

    pointAt(healthy.port());
    transfer();
    QVERIFY(click(page, "pushButtonSend", watch, pushStageCount, replyTimeoutMs));
    QVERIFY(section(job->window->outputFrame(), 3).response.contains("\"transaction_id\""));
    QCOMPARE(walletKeys().size(), 1);
}

void NodeFaultTest::createAccount_data()
{
    stageRows(createAccountStages, createAccountStageCount);
}

// A new account with the fault on one stage's replies. Whatever the node
// did, no key is lost: where the account now exists on the chain, both of
// its private keys are in the wallet or were shown to the user; where it
// does not, the wallet holds what it held and at most the new keys.
void NodeFaultTest::createAccount()
{
    QFETCH(QString, fault);
    QFETCH(QString, stage);
    DevNode node;
    const std::unique_ptr<JobWindow> job = openOn(node, fault + ":" + stage, "tabAccount");
    QVERIFY(job);
    CreateAccountFrame* page = job->window->accountFrame()->findChild<CreateAccountFrame*>();
    QVERIFY(page);
    // The page's own reading of the core symbol, when shown, is no stage.
    QTest::qWait(0);
    QTRY_VERIFY_WITH_TIMEOUT(!page->symbolReader().isRunning(), timeoutFor(fault));
    ModalScript boxes;
    ReplyWatch watch;
    const QMap<QString, QString> before = walletKeys();
    const QString name = nextName();
    typeInto(page, "lineEditCreatorName", "eosio");
    typeInto(page, "lineEditNewName", name);

    const int index = stageIndex(createAccountStages, createAccountStageCount, stage);
    QVERIFY2(
        click(page, "pushButtonOk", watch, requestsUntil(fault, index, createAccountStageCount), timeoutFor(fault)),
        qPrintable(boxes.unexpected().join("\n")));
    const QStringList newKeys = {plainText(page, "textEditOwnerKey"), plainText(page, "textEditActiveKey")};
    const QJsonObject account = ask(node.port(), "/v1/chain/get_account", {{"account_name", name}});
    if (account.contains("account_name")) {
        const QMap<QString, QString> held = walletKeys();
        const QStringList shown = publicKeysShown(boxes.unexpected());
        for (const QString& key : newKeys) {
            const bool inWallet = !held.value(key).isEmpty() &&
                QString::fromStdString(eos_key::get_eos_public_key_by_wif(held.value(key).toStdString())) == key;
            QVERIFY2(inWallet || shown.contains(key),
                qPrintable("the account " + name + " exists, but the private key of " + key + " is lost"));
        }
    } else {
        // The new keys are saved before the push, so they may be there too.
        QMap<QString, QString> held = walletKeys();
        for (const QString& key : newKeys)
            held.remove(key);
        QCOMPARE(held, before);
        QVERIFY2(boxes.unexpected().isEmpty(), qPrintable(boxes.unexpected().join("\n---\n")));
    }
    // Whatever happened, no key the wallet held is gone from it or its file.
    const QMap<QString, QString> inFile = walletFileKeys();
    for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
        QCOMPARE(walletKeys().value(it.key()), it.value());
        QCOMPARE(inFile.value(it.key()), it.value());
    }

    pointAt(healthy.port());
    const QString again = nextName();
    typeInto(page, "lineEditNewName", again);
    QVERIFY(click(page, "pushButtonOk", watch, createAccountStageCount, replyTimeoutMs));
    QVERIFY(walletKeys().contains(plainText(page, "textEditOwnerKey")));
    QVERIFY(walletKeys().contains(plainText(page, "textEditActiveKey")));
}

// "node_fault_test --each-row FUNCTION" runs each row of the function in a
// process of its own; any other arguments go to Qt Test.
int main(int argc, char* argv[])
{
    if (argc == 3 && QByteArray(argv[1]) == "--each-row")
        return runEachCaseAlone(1, argv, {argv[2], defaultHangTimeoutMs + rowTimeoutMs, rowTimeoutMs});
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    NodeFaultTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "NodeFaultTest.moc"
