/*
 * Runs PushJob with no widget against a DevNode and checks, through signal spies, which requests
 * it sends, in what order, and how it ends. Qt Test calls init() and cleanup() around every test
 * function and data row, so the wallet store starts empty, and a case that needs a signature
 * imports the key itself. start() only opens the job; the stages advance while finished.wait()
 * runs the event loop. Checks made before that wait therefore see just what start() or cancel()
 * did on the spot.
 */
#include "Jobs/PushJob.h"
#include "Wallet/EOSWalletManager.h"
#include "support/DevKeys.h"
#include "support/DevNode.h"
#include "support/JobSpies.h"
#include "support/KeyText.h"
#include "support/ScratchWorkingDir.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

const QString transferArgs = R"({"from": "eosio", "to": "eosio.token", "quantity": "1.0000 SYS", "memo": "jobs"})";

} // namespace

// The Push job without any widget against the simulated node: its stages in
// order, what ends it before the push, and a second start or a cancel. Each case runs in a fresh working folder with a
// wallet store of its own.
class PushJobTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pushRunsFourStagesInOrder();
    void cancelledPushSendsNothingMore();
    void pushWithoutKeyEndsBeforePushing();
    void pushRefusesBadArguments_data();
    void pushRefusesBadArguments();
    void pushRefusesSecondStart();

private:
    // wallets keeps its files under folder, so folder has to be made first and removed last;
    // cleanup() resets the three in the reverse order of init().
    std::unique_ptr<ScratchWorkingDir> folder;
    std::unique_ptr<EOSWalletManager> wallets;
    std::unique_ptr<DevNode> node;
};

void PushJobTest::initTestCase()
{
    // QSignalSpy stores signal arguments as QVariants, so JobResult must be a registered type
    // before a spy watches finished.
    qRegisterMetaType<JobResult>();
}

void PushJobTest::init()
{
    folder = std::make_unique<ScratchWorkingDir>();
    wallets = std::make_unique<EOSWalletManager>(folder->path("data"));
    node = std::make_unique<DevNode>();
}

void PushJobTest::cleanup()
{
    node.reset();
    wallets.reset();
    folder.reset();
}

void PushJobTest::pushRunsFourStagesInOrder()
{
    QVERIFY(startNode(*node));
    wallets->create("default");
    QVERIFY(importKeyText(*wallets, "default", devPrivateKey));

    PushJob job(*wallets);
    QSignalSpy started(&job, &NodeJob::started);
    QSignalSpy requests(&job, &NodeJob::requestSent);
    QSignalSpy replies(&job, &NodeJob::replyReceived);
    QSignalSpy finished(&job, &NodeJob::finished);
    const JobResult start = job.start({loopback(node->port()), "eosio.token", "transfer", "eosio", transferArgs});
    QVERIFY2(start.ok, qPrintable(start.reason));
    QVERIFY(job.isRunning());
    QCOMPARE(started.size(), 1);

    QVERIFY(finished.wait(20000));
    QVERIFY2(resultOf(finished).ok, qPrintable(resultOf(finished).reason));
    QVERIFY(!job.isRunning());
    // The last reply is the answer to push_transaction. Section numbers do not follow sending
    // order: get_account is section 4 yet goes out before section 3.
    const QJsonObject pushed = QJsonDocument::fromJson(replies.last().at(1).toByteArray()).object();
    // The push's section names the id of what was signed, as the node does.
    QCOMPARE(titles(requests),
        QStringList({"0 get_abi", "1 get_info", "2 get_required_keys", "4 get_account",
            "3 push_transaction, transaction id " + pushed.value("transaction_id").toString()}));
    QCOMPARE(replies.size(), 5);
    QCOMPARE(pushed.value("transaction_id").toString().size(), 64);
}

// The second push reads the kept ABI after start() returns: a cancel before
// then ends the job once, at get_abi, and the kept answer reaches no stage.
void PushJobTest::cancelledPushSendsNothingMore()
{
    QVERIFY(startNode(*node));
    wallets->create("default");
    QVERIFY(importKeyText(*wallets, "default", devPrivateKey));
    PushJob job(*wallets);
    QSignalSpy finished(&job, &NodeJob::finished);
    QVERIFY(job.start({loopback(node->port()), "eosio.token", "transfer", "eosio", transferArgs}).ok);
    QVERIFY(finished.wait(20000));
    QVERIFY2(resultOf(finished).ok, qPrintable(resultOf(finished).reason));
    // Empties the spy so that the counts and the result below belong to the second run.
    finished.clear();

    QSignalSpy requests(&job, &NodeJob::requestSent);
    QVERIFY(job.start({loopback(node->port()), "eosio.token", "transfer", "eosio", transferArgs}).ok);
    job.cancel();
    QVERIFY(!job.isRunning());
    QCOMPARE(finished.size(), 1);
    const JobResult result = resultOf(finished);
    QVERIFY(!result.ok);
    QVERIFY(result.cancelled);
    QCOMPARE(result.stage, QString("get_abi"));
    // Half a second of event loop gives the kept answer its chance to arrive; a second finished or
    // a late request would show here.
    QTest::qWait(500);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(titles(requests), QStringList());
}

void PushJobTest::pushWithoutKeyEndsBeforePushing()
{
    QVERIFY(startNode(*node));
    // No wallet was created, so there is no key to offer; get_required_keys is still asked, and
    // the job ends on it as the third request.
    PushJob job(*wallets);
    QSignalSpy requests(&job, &NodeJob::requestSent);
    QSignalSpy finished(&job, &NodeJob::finished);
    QVERIFY(job.start({loopback(node->port()), "eosio.token", "transfer", "eosio", transferArgs}).ok);

    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.size(), 1);
    const JobResult result = resultOf(finished);
    QVERIFY(!result.ok);
    QCOMPARE(result.stage, QString("get_required_keys"));
    QCOMPARE(titles(requests), QStringList({"0 get_abi", "1 get_info", "2 get_required_keys"}));
}

void PushJobTest::pushRefusesBadArguments_data()
{
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QString>("reason");
    const QString expected =
        " Expected a JSON object of the action's fields, such as {\"from\": \"alice\", \"memo\": \"\"}.";
    QTest::newRow("empty") << QString() << "Empty action args!" + expected;
    // The text is 9 characters long and ends inside the object, which is where the reported column
    // 9 comes from.
    QTest::newRow("not JSON")
        << "{\"from\": "
        << "Wrong json format! The arguments are not JSON: unterminated object at line 1, column 9." + expected;
}

void PushJobTest::pushRefusesBadArguments()
{
    QFETCH(QString, arguments);
    QFETCH(QString, reason);
    PushJob job(*wallets);
    QSignalSpy requests(&job, &NodeJob::requestSent);
    // No node runs here: start() refuses the arguments and returns the reason itself, before any
    // request.
    const JobResult result = job.start({loopback(1), "eosio.token", "transfer", "eosio", arguments});
    QVERIFY(!result.ok);
    QCOMPARE(result.reason, reason);
    QVERIFY(!job.isRunning());
    QCOMPARE(requests.size(), 0);
}

void PushJobTest::pushRefusesSecondStart()
{
    QVERIFY(startNode(*node));
    PushJob job(*wallets);
    QSignalSpy requests(&job, &NodeJob::requestSent);
    QSignalSpy finished(&job, &NodeJob::finished);
    const PushInputs inputs {loopback(node->port()), "eosio.token", "transfer", "eosio", transferArgs};
    QVERIFY(job.start(inputs).ok);
    // Refused while the first run is under way, and without disturbing it: the empty wallet store
    // ends that run at its third request, so a count above 3 would mean the second start sent
    // something.
    QVERIFY(!job.start(inputs).ok);
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(requests.first().at(0).toInt(), 0);
    QCOMPARE(requests.size(), 3);
}

// No widget is used, so a QCoreApplication is enough; it must exist before qExec(), since the
// network and the waits need its event loop.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    PushJobTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "PushJobTest.moc"
