/*
 * Checks what signing jobs do when the reply to push_transaction does not arrive or reports a
 * duplicate. A job signs, sends its push through a lossy proxy or straight to a faulty node, and
 * then has to settle the transaction's fate by its id. Each row fixes where the loss happens and
 * which look-ups are served, and from that follow the outcome, the wording and, for a new account,
 * the labels of its keys in the wallet. The proxy also counts what came in and what it passed on,
 * which separates the client's own sends from copies made on the way. A last case cancels during
 * the look-up.
 */
#include "Jobs/CreateAccountJob.h"
#include "Jobs/PushJob.h"
#include "Wallet/EOSWallet.h"
#include "Wallet/EOSWalletManager.h"
#include "support/DevKeys.h"
#include "support/DevNode.h"
#include "support/JobSpies.h"
#include "support/KeyText.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScratchWorkingDir.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

using Loss = LoopbackHttpServer::Loss;

const QByteArray pushPath = "/v1/chain/push_transaction";
const QByteArray statusPath = "/v1/chain/get_transaction_status";

// Which job a row runs.
enum class Job { Push, CreateAccount };
// What a row must end with.
enum class Outcome { Found, Missed, Untold };
// Where the history API is: the simulated node's own Hyperion, or a
// Hyperion too old to have get_transaction.
enum class History { Node, WithoutTransaction };

// Matches by prefix, so a path followed by a query string is counted too.
int countOf(const QList<QByteArray>& paths, const QByteArray& path)
{
    return int(std::count_if(paths.begin(), paths.end(), [&path](const QByteArray& p) { return p.startsWith(path); }));
}

} // namespace

// The enums live in the unnamed namespace but are used as data columns, so they are declared here
// at global scope, ahead of the test class.
Q_DECLARE_METATYPE(Job)
Q_DECLARE_METATYPE(Outcome)
Q_DECLARE_METATYPE(History)
Q_DECLARE_METATYPE(LoopbackHttpServer::Loss)

// A push, and an account's creation, whose reply is lost or met as a
// duplicate: the job names the transaction, says it may have gone in, finds
// out by its id from the simulated node's get_transaction_status or its
// Hyperion, and ends with what it found. The push goes through a proxy that
// loses the reply as a row says, or to the node, whose fault loses it.
class LostReplyTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void lostReplyIsFoundOut_data();
    void lostReplyIsFoundOut();
    void cancelWhileFindingOut();

private:
    std::unique_ptr<ScratchWorkingDir> folder;
    // The manager works on files inside folder, so it is declared after it: members are destroyed
    // in reverse order, and the wallets go first.
    std::unique_ptr<EOSWalletManager> wallets;
};

void LostReplyTest::initTestCase()
{
    qRegisterMetaType<JobResult>();
}

// Each case gets a new folder and its own manager with the dev key in "default", so labels and
// keys from one row cannot show up in the next. If the import fails, Qt Test does not run the
// case.
void LostReplyTest::init()
{
    folder = std::make_unique<ScratchWorkingDir>();
    wallets = std::make_unique<EOSWalletManager>(folder->path("data"));
    wallets->create("default");
    QVERIFY(importKeyText(*wallets, "default", devPrivateKey));
}

// The wallets go before the folder that holds their files.
void LostReplyTest::cleanup()
{
    wallets.reset();
    folder.reset();
}

// Seven situations, each run for a push and for an account creation, which gives 14 rows. The loss
// column is an int because -1 has to stand for no loss at the proxy, and that is not a value of
// Loss.
void LostReplyTest::lostReplyIsFoundOut_data()
{
    QTest::addColumn<Job>("job");
    // A loss of the proxy's, or none (-1): the node's fault, if any, decides.
    QTest::addColumn<int>("loss");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<History>("history");
    QTest::addColumn<Outcome>("outcome");
    // How many copies of the push the node got through the proxy; -1: the
    // job sends to the node itself.
    QTest::addColumn<int>("pushesAtNode");
    QTest::addColumn<QString>("reasonHas");

    const QStringList none;
    const QStringList noStatus {"--no-transaction-status"};
    // The node holds its reply back for 3000, against a transfer timeout of 1000 set in the test,
    // so the client gives up on a push that the node still runs.
    const QString slow = "slow:3000:" + QString::fromLatin1(pushPath);
    const QString dropped = "drop:" + QString::fromLatin1(pushPath);
    const QString inBlock = "went in: its reply was lost, and the node's get_transaction_status finds it in block ";
    const QString missed = "did not go in: the node's get_transaction_status did not find it by its expiration";
    const QString inHistory = "went in: its reply was lost, and the history API's get_transaction finds it in block ";
    const QString untold = "Whether it went in could not be told: neither the node's get_transaction_status nor "
                           "the history API's get_transaction answers";
    const int after = int(Loss::AfterNode);
    for (const Job job : {Job::Push, Job::CreateAccount}) {
        const QString name = job == Job::Push ? "push: " : "create account: ";
        QTest::newRow(qPrintable(name + "lost after the node ran it, found in a block"))
            << job << after << none << History::Node << Outcome::Found << 1 << inBlock;
        // Here pushesAtNode is -1, so the job talks to the node directly and the node's own fault
        // drops the reply.
        QTest::newRow(qPrintable(name + "the node closes without a reply, found in a block"))
            << job << -1 << QStringList {"--fault", dropped} << History::Node << Outcome::Found << -1 << inBlock;
        // Nothing reaches the node, but a look-up that finds nothing proves little while the
        // transaction could still go in. The job may say "did not go in" only once the expiration
        // has passed.
        QTest::newRow(qPrintable(name + "lost before the node saw it, not found by its expiration"))
            << job << int(Loss::BeforeNode) << none << History::Node << Outcome::Missed << 0 << missed;
        // The client sees an error about a duplicate although its transaction was accepted. The
        // outcome is still Found, and the reason must say that it went in once.
        QTest::newRow(qPrintable(name + "passed on twice, the copy met as a duplicate"))
            << job << int(Loss::SentTwice) << none << History::Node << Outcome::Found << 2
            << "went in once: a copy of it had reached the node before";
        // The loss is -1 but pushesAtNode is 1: the push goes through the proxy, which passes it
        // on once and loses nothing, and only the node is late.
        QTest::newRow(qPrintable(name + "answered after the client's timeout, found in a block"))
            << job << -1 << QStringList {"--fault", slow} << History::Node << Outcome::Found << 1 << inBlock;
        QTest::newRow(qPrintable(name + "no get_transaction_status, the history API has it"))
            << job << after << noStatus << History::Node << Outcome::Found << 1 << inHistory;
        // The node did run this push, yet no source can confirm it. The job must admit that
        // instead of choosing either answer.
        QTest::newRow(qPrintable(name + "neither look-up served"))
            << job << after << noStatus << History::WithoutTransaction << Outcome::Untold << 1 << untold;
    }
}

// Sets up the loss, runs one of the two jobs to its end, then checks in turn the id, the notice
// shown during the look-up, the final result, the number of pushes and the wallet labels.
void LostReplyTest::lostReplyIsFoundOut()
{
    QFETCH(Job, job);
    QFETCH(int, loss);
    QFETCH(QStringList, options);
    QFETCH(History, history);
    QFETCH(Outcome, outcome);
    QFETCH(int, pushesAtNode);
    QFETCH(QString, reasonHas);
    DevNode node;
    QVERIFY(startNode(node, QStringList {"--profile", "today"} + options));
    LoopbackHttpServer proxy;
    proxy.forwardTo(node.port());
    if (loss >= 0)
        proxy.lose(pushPath, Loss(loss));
    // Gives the same 404 to any request. Its message speaks of a missing route and not of a
    // missing transaction, so the job must read it as "cannot tell" and not as "did not go in".
    LoopbackHttpServer oldHyperion;
    oldHyperion.answer(
        404, R"({"statusCode":404,"error":"Not Found","message":"Route GET:/v2/history/get_transaction not found"})");

    PushJob push(*wallets);
    CreateAccountJob create(*wallets, *wallets);
    // Both jobs are built but only the one the row names is started. The cast gives both branches
    // of the conditional a common type, so that the shared settings and checks below can go
    // through one reference.
    SigningJob& signing = job == Job::Push ? static_cast<SigningJob&>(push) : create;
    signing.setHistoryApi(loopback(history == History::Node ? node.port() : oldHyperion.port()));
    signing.setTransferTimeout(1000);
    // What the status line shows beside the stage when the first look-up
    // goes out.
    QString noticed;
    // The notice is read at the moment the look-up is sent, since it belongs to a job still under
    // way. Later look-ups pass here too, and the isEmpty test keeps the first text.
    connect(&signing, &NodeJob::requestSent, this, [&](int section) {
        if (noticed.isEmpty() && section == sectionOf(SigningStage::FindingOut))
            noticed = signing.notice();
    });
    QSignalSpy requests(&signing, &NodeJob::requestSent);
    QSignalSpy finished(&signing, &NodeJob::finished);
    const QString args = R"({"from": "eosio", "to": "eosio.token", "quantity": "1.0000 SYS", "memo": "lost"})";
    const bool direct = pushesAtNode < 0;
    const NodeAddress to = loopback(direct ? node.port() : proxy.port());
    const JobResult started = job == Job::Push ? push.start({to, "eosio.token", "transfer", "eosio", args})
                                               : create.start({to, "eosio", "lostreply", "default"});
    QVERIFY(started.ok);
    // The Missed rows end only after the transaction's expiration, so this wait is far longer than
    // the 1000 ms transfer timeout suggests.
    QVERIFY(finished.wait(70000));
    const JobResult result = resultOf(finished);
    const QString id = signing.transactionIdSigned();

    // A transaction id is a 32-byte hash, written as 64 hex digits. A shorter text here means that
    // the job ended before it signed.
    QVERIFY2(id.size() == 64, qPrintable(result.stage + ": " + result.reason));
    // Picks the requests of stage 3, the push, whose title must end with the id. value(0) gives an
    // empty string when there was no push, so the check fails with the list of titles as its
    // message.
    QVERIFY2(titles(requests).filter(QRegularExpression("^3 ")).value(0).endsWith("transaction id " + id),
        qPrintable(titles(requests).join("\n")));
    QVERIFY2(noticed.contains(id) && noticed.contains("may have gone in") &&
            noticed.contains("Sending again builds a new transaction"),
        qPrintable(noticed));
    // Only Found counts as success. Missed and Untold both fail, and the stage they name is
    // push_transaction rather than the look-up that came after it.
    QVERIFY2(result.ok == (outcome == Outcome::Found), qPrintable(result.stage + ": " + result.reason));
    QVERIFY2(result.reason.contains(reasonHas) && result.reason.contains(id), qPrintable(result.reason));
    if (!result.ok)
        QCOMPARE(result.stage, QString("push_transaction"));
    // The client sent its push once; only a gateway sends it again.
    if (!direct) {
        // paths() is what the proxy received, forwarded() what it passed on. The client's count
        // stays 1 in each row, while the node's is 0 when lost before it, 1 when lost after it and
        // 2 when sent twice.
        QCOMPARE(countOf(proxy.paths(), pushPath), 1);
        QCOMPARE(countOf(proxy.forwarded(), pushPath), pushesAtNode);
    }

    if (job == Job::CreateAccount) {
        // The labels tell the user what the stored keys are for. Found gives "account lostreply
        // owner" and "account lostreply active", and Missed puts "not made: " in front of the
        // same. Untold leaves "pending: account lostreply" on both keys, without a role.
        const QString label = outcome == Outcome::Found ? "account lostreply"
            : outcome == Outcome::Missed                ? "not made: account lostreply"
                                                        : "pending: account lostreply";
        const QMap<QString, QString> labels = wallets->listKeys(state_unlocked).value("default").listLabels();
        // The first generated pair is the owner key and the second the active key; the label
        // checks rest on that order.
        const QString owner = QString::fromStdString(create.generatedKeys()[0].eos_public_key);
        const QString active = QString::fromStdString(create.generatedKeys()[1].eos_public_key);
        QCOMPARE(labels.value(owner), outcome == Outcome::Untold ? label : label + " owner");
        QCOMPARE(labels.value(active), outcome == Outcome::Untold ? label : label + " active");
        if (outcome == Outcome::Missed)
            QVERIFY2(result.reason.contains("Account lostreply was not made"), qPrintable(result.reason));
    }
}

// Cancel while the job looks the transaction up: it ends at once, saying
// the transaction may have gone in, and asks nothing more.
void LostReplyTest::cancelWhileFindingOut()
{
    DevNode node;
    QVERIFY(startNode(node, {"--profile", "today"}));
    LoopbackHttpServer proxy;
    proxy.forwardTo(node.port());
    // The push never reaches the node, so no look-up can find it and the job is still asking when
    // the cancel comes.
    proxy.lose(pushPath, Loss::BeforeNode);
    PushJob job(*wallets);
    QSignalSpy finished(&job, &NodeJob::finished);
    // Cancel is tied to the first status request seen at the proxy, which proves that the look-up
    // has begun. The zero timer puts it off until the proxy's handler has returned, and with job
    // as its context it is dropped if the job is gone.
    connect(&proxy, &LoopbackHttpServer::requestArrived, this, [&](const QByteArray& path) {
        if (path == statusPath)
            QTimer::singleShot(0, &job, &NodeJob::cancel);
    });
    const QString args = R"({"from": "eosio", "to": "eosio.token", "quantity": "1.0000 SYS", "memo": "cancel"})";
    QVERIFY(job.start({loopback(proxy.port()), "eosio.token", "transfer", "eosio", args}).ok);
    QVERIFY(finished.wait(20000));
    const JobResult result = resultOf(finished);
    QVERIFY(result.cancelled);
    QVERIFY2(result.reason.contains(job.transactionIdSigned()) && result.reason.contains("may have gone in") &&
            result.reason.contains("look it up by its id"),
        qPrintable(result.reason));
    // Whatever was asked by the time the job ended is the baseline. During the 2500 ms of waiting
    // the event loop keeps running, so a look-up still scheduled would reach the proxy and raise
    // the count.
    const int asked = countOf(proxy.paths(), statusPath);
    QTest::qWait(2500);
    QCOMPARE(countOf(proxy.paths(), statusPath), asked);
}

int main(int argc, char* argv[])
{
    // The cases can share this process because each builds its own EOSWalletManager in init
    // instead of using the one behind instance().
    QCoreApplication app(argc, argv);
    LostReplyTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "LostReplyTest.moc"
