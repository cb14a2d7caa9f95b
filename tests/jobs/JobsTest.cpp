/*
 * Runs PushJob, CreateAccountJob and AccountQuery against a simulated node and checks them through
 * their signals. Spies are set up before start, then the event loop runs until finished, and the
 * recorded requests show how far the job came. Whether the dev key is in the "default" wallet
 * decides between a full run of four stages and one that stops at get_required_keys. Cases share
 * the process-wide wallet manager, so main gives each its own process when called without
 * arguments.
 */
#include "Jobs/AccountQuery.h"
#include "Jobs/CreateAccountJob.h"
#include "Jobs/PushJob.h"
#include "Wallet/EOSWalletManager.h"
#include "support/DevKeys.h"
#include "support/DevNode.h"
#include "support/EachCaseAlone.h"
#include "support/ScratchWorkingDir.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// Needed for value<JobResult>() in resultOf, which takes the result back out of the QVariant kept
// by the spy.
Q_DECLARE_METATYPE(JobResult)

namespace {

const QString transferArgs = R"({"from": "eosio", "to": "eosio.token", "quantity": "1.0000 SYS", "memo": "jobs"})";

NodeAddress loopback(quint16 port)
{
    return NodeAddress::fromTyped("127.0.0.1", QString::number(port));
}

// Turns requestSent signals into lines such as "0 get_abi", the stage number followed by the
// request's title, so that one comparison covers order, count and names.
QStringList titles(const QSignalSpy& requests)
{
    QStringList sent;
    for (const QList<QVariant>& request : requests)
        sent << QString::number(request.at(0).toInt()) + " " + request.at(1).toString();
    return sent;
}

// Reads the first finished signal only. An empty spy gives a default JobResult instead of an
// access past the end, so a case that must end once checks the spy's size itself.
JobResult resultOf(const QSignalSpy& finished)
{
    return finished.isEmpty() ? JobResult() : finished.first().at(0).value<JobResult>();
}

} // namespace

// The jobs the pages start, run without any widget against the simulated
// node. Each case runs in a process of its own (see main) in a fresh working
// folder: the wallet manager is one per process and reads its folder once.
class JobsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pushRunsFourStagesInOrder();
    void pushWithoutKeyEndsBeforePushing();
    void pushRefusesBadArguments_data();
    void pushRefusesBadArguments();
    void pushRefusesSecondStart();
    void createAccountStoresBothKeys();
    void createAccountRefusesEmptyInput();
    void accountQueryDeliversReply();

private:
    bool startNode();

    std::unique_ptr<ScratchWorkingDir> folder;
    DevNode node;
};

void JobsTest::initTestCase()
{
    qRegisterMetaType<JobResult>();
}

// The folder has to exist before a case first calls EOSWalletManager::instance(), because the
// manager reads its folder at that point and not again.
void JobsTest::init()
{
    folder = std::make_unique<ScratchWorkingDir>();
}

void JobsTest::cleanup()
{
    folder.reset();
}

// QVERIFY(startNode()) would report only that the call was false, so the node's own error is
// printed here first.
bool JobsTest::startNode()
{
    const bool started = node.start();
    if (!started)
        qWarning("%s", qPrintable(node.error()));
    return started;
}

// The full run: with the dev key imported, the job can sign and goes through all four requests.
void JobsTest::pushRunsFourStagesInOrder()
{
    QVERIFY(startNode());
    EOSWalletManager::instance()->create("default");
    // This import is what sets the case apart from pushWithoutKeyEndsBeforePushing, where the same
    // inputs end at get_required_keys.
    QVERIFY(EOSWalletManager::instance()->importKey("default", devPrivateKey));

    PushJob job;
    QSignalSpy started(&job, &NodeJob::started);
    QSignalSpy requests(&job, &NodeJob::requestSent);
    QSignalSpy replies(&job, &NodeJob::replyReceived);
    QSignalSpy finished(&job, &NodeJob::finished);
    // start checks the inputs and returns at once. The job is already running and started has been
    // emitted by then, before the event loop turns; the network stages follow during the wait
    // below.
    const JobResult start = job.start({loopback(node.port()), "eosio.token", "transfer", "eosio", transferArgs});
    QVERIFY2(start.ok, qPrintable(start.reason));
    QVERIFY(job.isRunning());
    QCOMPARE(started.size(), 1);

    QVERIFY(finished.wait(20000));
    QVERIFY2(resultOf(finished).ok, qPrintable(resultOf(finished).reason));
    QVERIFY(!job.isRunning());
    QCOMPARE(titles(requests), QStringList({"0 get_abi", "1 get_info", "2 get_required_keys", "3 push_transaction"}));
    QCOMPARE(replies.size(), 4);
    // With four replies for four stages, the last belongs to push_transaction, and a
    // transaction_id in it shows that the node took the transaction.
    const QJsonObject pushed = QJsonDocument::fromJson(replies.last().at(1).toByteArray()).object();
    QVERIFY(pushed.contains("transaction_id"));
}

// No wallet is created here, so the node's required key cannot be matched. The job must fail in
// that stage, name it in the result and send no push.
void JobsTest::pushWithoutKeyEndsBeforePushing()
{
    QVERIFY(startNode());
    PushJob job;
    QSignalSpy requests(&job, &NodeJob::requestSent);
    QSignalSpy finished(&job, &NodeJob::finished);
    QVERIFY(job.start({loopback(node.port()), "eosio.token", "transfer", "eosio", transferArgs}).ok);

    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.size(), 1);
    const JobResult result = resultOf(finished);
    QVERIFY(!result.ok);
    QCOMPARE(result.stage, QString("get_required_keys"));
    QCOMPARE(titles(requests), QStringList({"0 get_abi", "1 get_info", "2 get_required_keys"}));
}

void JobsTest::pushRefusesBadArguments_data()
{
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty") << QString() << "Empty action args!";
    QTest::newRow("not JSON") << "{\"from\": "
                              << "Wrong json format!";
}

// Bad arguments are refused inside start, before any network traffic: the job is not running
// afterwards and no request was sent. The address can therefore be port 1, since nothing should
// connect to it.
void JobsTest::pushRefusesBadArguments()
{
    QFETCH(QString, arguments);
    QFETCH(QString, reason);
    PushJob job;
    QSignalSpy requests(&job, &NodeJob::requestSent);
    const JobResult result = job.start({loopback(1), "eosio.token", "transfer", "eosio", arguments});
    QVERIFY(!result.ok);
    QCOMPARE(result.reason, reason);
    QVERIFY(!job.isRunning());
    QCOMPARE(requests.size(), 0);
}

// A second start during a run must be refused without disturbing the first, which still has to
// finish exactly once.
void JobsTest::pushRefusesSecondStart()
{
    QVERIFY(startNode());
    PushJob job;
    QSignalSpy requests(&job, &NodeJob::requestSent);
    QSignalSpy finished(&job, &NodeJob::finished);
    const PushInputs inputs {loopback(node.port()), "eosio.token", "transfer", "eosio", transferArgs};
    QVERIFY(job.start(inputs).ok);
    QVERIFY(!job.start(inputs).ok);
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(requests.first().at(0).toInt(), 0);
    // Three and not four, because without a key the first run stops at get_required_keys. Requests
    // from a second run would raise the count.
    QCOMPARE(requests.size(), 3);
}

void JobsTest::createAccountStoresBothKeys()
{
    QVERIFY(startNode());
    EOSWalletManager* manager = EOSWalletManager::instance();
    manager->create("default");
    QVERIFY(manager->importKey("default", devPrivateKey));

    CreateAccountJob job;
    QSignalSpy requests(&job, &NodeJob::requestSent);
    QSignalSpy unstored(&job, &CreateAccountJob::keysUnstored);
    QSignalSpy finished(&job, &NodeJob::finished);
    QVERIFY(job.start({loopback(node.port()), "eosio", "alice", "default"}).ok);
    // Both key pairs exist as soon as start returns, before any reply has come in.
    QCOMPARE(job.generatedKeys().size(), 2);

    QVERIFY(finished.wait(20000));
    QVERIFY2(resultOf(finished).ok, qPrintable(resultOf(finished).reason));
    QCOMPARE(titles(requests), QStringList({"0 get_abi", "1 get_info", "2 get_required_keys", "3 push_tranaction"}));
    // keysUnstored must stay silent when both keys reach the wallet.
    QCOMPARE(unstored.size(), 0);
    // The wallet's listing maps public to private keys, so looking up each generated public key
    // checks that the pair was stored together and unchanged.
    const QMap<QString, QString> keys = manager->listKeys(state_unlocked).value("default").listKeys();
    for (const eos_key& key : job.generatedKeys())
        QCOMPARE(keys.value(QString::fromStdString(key.eos_public_key)), QString::fromStdString(key.wif_private_key));
}

// An empty account name is refused before keys are generated, so a refused start leaves neither
// requests nor keys behind.
void JobsTest::createAccountRefusesEmptyInput()
{
    CreateAccountJob job;
    QSignalSpy requests(&job, &NodeJob::requestSent);
    const JobResult result = job.start({loopback(1), "eosio", "", "default"});
    QVERIFY(!result.ok);
    QCOMPARE(result.reason, QString("Wrong parameter!"));
    QCOMPARE(requests.size(), 0);
    QVERIFY(job.generatedKeys().isEmpty());
}

void JobsTest::accountQueryDeliversReply()
{
    QVERIFY(startNode());
    AccountQuery query;
    QSignalSpy replies(&query, &AccountQuery::replyReceived);
    const QByteArray body = query.send(loopback(node.port()), "eosio");
    // send returns the request body. It is compared as parsed JSON, so spacing does not matter.
    QCOMPARE(QJsonDocument::fromJson(body).object(), QJsonObject({{"account_name", "eosio"}}));
    QVERIFY(replies.wait(10000));
    const QJsonObject account = QJsonDocument::fromJson(replies.first().at(0).toByteArray()).object();
    QCOMPARE(account.value("account_name").toString(), QString("eosio"));
}

// Without arguments each case is handed to a process of its own. With any argument, such as a
// case's name, the cases run here, and several of them in one call would share the wallet manager.
int main(int argc, char* argv[])
{
    if (argc == 1)
        return runEachCaseAlone(argc, argv);
    QCoreApplication app(argc, argv);
    JobsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "JobsTest.moc"
