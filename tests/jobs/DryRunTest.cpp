// The Push job's dry run against the simulated node, and what it reads from
// the reply of an accepted push: devtest's actions print, return values and
// send an inline action, and one always refuses.
#include "Jobs/PushJob.h"
#include "Wallet/EOSWalletManager.h"
#include "support/DevKeys.h"
#include "support/DevNode.h"
#include "support/JobSpies.h"
#include "support/KeyText.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScratchWorkingDir.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// Lets a QVariant hold a PushAction, which the data column "action" of dryRunRefused needs. It has
// to stand at global scope, ahead of the first use of the type in a QVariant.
Q_DECLARE_METATYPE(PushAction)

namespace {

// greet, calc and notify by eosio, which needs the development key; notify
// sends record inline with devtest's own authority.
std::vector<PushAction> devtestActions(const QString& memo)
{
    // The memo goes into the JSON as plain text, so it must hold no quote or backslash. For calc,
    // 6 and -7 give the sum -1 and the product -42 that the expected lines show.
    return {{"devtest", "greet", "eosio", R"({"user": "eosio", "text": "hi"})"},
        {"devtest", "calc", "eosio", R"({"user": "eosio", "a": 6, "b": -7})"},
        {"devtest", "notify", "eosio", QString(R"({"user": "eosio", "memo": "%1"})").arg(memo)}};
}

// Turns the tree of traces into flat lines, a parent before its inline actions and two more spaces
// for each level, so that a test can compare nesting and content as one list of strings.
QStringList describe(const std::vector<ActionTrace>& actions, int depth = 0)
{
    QStringList lines;
    for (const ActionTrace& a : actions) {
        // Passing the strings to one arg call fills the places in a single pass, so a percent sign
        // in the console text is not taken for a place. Trimming drops line breaks at the ends of
        // the console output.
        lines << QString(depth * 2, ' ') +
                QString("%1 %2::%3 | %4 => %5")
                    .arg(a.receiver, a.contract, a.action, a.console.trimmed(), a.returnValue);
        lines << describe(a.inlines, depth + 1);
    }
    return lines;
}

} // namespace

// The dry runs leave the wallet manager empty, and acceptedPushIsRead alone puts a key in it. That
// difference is what shows that a dry run needs no signature.
class DryRunTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void dryRunPassesWithoutAnyWallet();
    void dryRunRefused_data();
    void dryRunRefused();
    void dryRunAnswerNotTaken_data();
    void dryRunAnswerNotTaken();
    void acceptedPushIsRead_data();
    void acceptedPushIsRead();

private:
    // Not a slot, so QtTest does not take it for a test.
    JobResult run(PushJob& job, const std::vector<PushAction>& actions, bool dry);

    std::unique_ptr<ScratchWorkingDir> folder;
    std::unique_ptr<EOSWalletManager> wallets;
    std::unique_ptr<DevNode> node;
};

void DryRunTest::initTestCase()
{
    qRegisterMetaType<JobResult>();
}

// The manager needs the folder's path, so the folder is made first. The node waits for each test
// to start it with a profile.
void DryRunTest::init()
{
    folder = std::make_unique<ScratchWorkingDir>();
    wallets = std::make_unique<EOSWalletManager>(folder->path("data"));
    node = std::make_unique<DevNode>();
}

void DryRunTest::cleanup()
{
    node.reset();
    wallets.reset();
    folder.reset();
}

// Runs the job to its end, dry or for real, against the node's own port. A refusal by start is
// returned as it is, otherwise the result comes from finished, so callers need not care at which
// point the job failed.
JobResult DryRunTest::run(PushJob& job, const std::vector<PushAction>& actions, bool dry)
{
    QSignalSpy finished(&job, &NodeJob::finished);
    const PushInputs inputs {loopback(node->port()), actions};
    const JobResult started = dry ? job.dryRun(inputs) : job.start(inputs);
    if (!started.ok)
        return started;
    // The stage "test" marks a timeout of the test itself, so it cannot pass for a stage where the
    // job was expected to stop.
    if (!finished.wait(20000))
        return JobResult::failure("test", "the job did not finish");
    return resultOf(finished);
}

// No wallet exists, so nothing could have been signed: the node ran the
// transaction as sent and answered what each action did.
void DryRunTest::dryRunPassesWithoutAnyWallet()
{
    QVERIFY(startNode(*node, {"--profile", "today"}));
    PushJob job(*wallets);
    QSignalSpy requests(&job, &NodeJob::requestSent);
    QSignalSpy replies(&job, &NodeJob::replyReceived);
    const JobResult result = run(job, devtestActions("tried"), true);
    QVERIFY2(result.ok, qPrintable(result.reason));
    QVERIFY(job.isDryRun());
    // A reference into the job, so it holds as long as the job lives and shows the trace of this
    // run.
    const TransactionTrace& trace = job.trace();
    QVERIFY(trace.ok);
    QVERIFY(trace.cpuUsageUs > 0);
    QVERIFY(trace.netBytes > 0);
    // Three actions were sent and notify added one inline, which makes four. The usage is taken
    // from the trace because its figures are measured and may differ between runs.
    QCOMPARE(result.reason,
        QString("Dry run: the transaction would pass, using %1; 4 actions ran. Nothing was signed or sent for "
                "inclusion.")
            .arg(trace.usageWords()));
    // No get_required_keys and no get_account are sent, since there is nothing to sign.
    QCOMPARE(titles(requests),
        QStringList({"0 get_abi", "1 get_info", "3 compute_transaction (dry run), transaction id " + trace.id}));
    const QJsonObject sent = QJsonDocument::fromJson(requests.last().at(2).toByteArray()).object();
    QCOMPARE(sent.value("transaction").toObject().value("signatures").toArray(), QJsonArray());

    // notify returns nothing, so its line ends after the arrow. The record line is indented
    // because it ran inside notify.
    QCOMPARE(describe(trace.actions),
        QStringList({"devtest devtest::greet | hello, eosio: hi => \"hello, eosio\"",
            "devtest devtest::calc | 6 + -7 = -1; 6 * -7 = -42 => {\"product\":-42,\"sum\":-1}",
            "devtest devtest::notify | notify eosio: tried => ", "  devtest devtest::record | record 0: tried => 0"}));
    // The node's own decoding of each return value, by @wharfkit/antelope.
    const QJsonArray nodeTraces = QJsonDocument::fromJson(replies.last().at(1).toByteArray())
                                      .object()
                                      .value("processed")
                                      .toObject()
                                      .value("action_traces")
                                      .toArray();
    // The node lists its traces flat, so record counts as a fourth entry here, while the job's
    // trace nests it under notify. calc has index 1 in both lists.
    QCOMPARE(nodeTraces.size(), 4);
    // Both sides are compared as JSON objects, so the order of the fields and the spacing do not
    // matter.
    QCOMPARE(QJsonDocument::fromJson(trace.actions[1].returnValue.toUtf8()).object(),
        nodeTraces[1].toObject().value("return_value_data").toObject());
}

// Each row names a profile, one action, the stage where the dry run must end, a piece of its
// reason and the beginnings of the request titles.
void DryRunTest::dryRunRefused_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<PushAction>("action");
    QTest::addColumn<QString>("stage");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QStringList>("titles");

    // The title of the last request goes on with a transaction id that differs from run to run, so
    // just its beginning is given.
    const QStringList computed {"0 get_abi", "1 get_info", "3 compute_transaction (dry run)"};
    QTest::newRow("the contract refuses")
        << "today" << PushAction {"devtest", "fail", "eosio", R"({"user": "eosio", "message": "no such thing"})"}
        << "compute_transaction"
        << "The node refused: no such thing — the contract refused the action (eosio_assert)." << computed;
    // The data names eosio.token as the user while the action is authorized by eosio, so greet
    // asks for an authority that the transaction does not carry.
    QTest::newRow("an authorization the transaction lacks")
        << "today" << PushAction {"devtest", "greet", "eosio", R"({"user": "eosio.token", "text": "hi"})"}
        << "compute_transaction"
        << "The node refused: The action needs the authorization of eosio.token, which the transaction does not "
           "declare (it declares eosio@active)"
        << computed;
    // The ABI already shows that the action does not exist, so the job stops while packing and the
    // transaction never reaches the node.
    QTest::newRow("an action the ABI lacks is not sent")
        << "today" << PushAction {"devtest", "nosuch", "eosio", "{}"} << "packing"
        << "unknown action \"nosuch\"" << QStringList {"0 get_abi"};
    QTest::newRow("a node without compute_transaction")
        << "2018" << PushAction {"devtest", "greet", "eosio", R"({"user": "eosio", "text": "hi"})"}
        << "compute_transaction"
        << "This node does not serve /v1/chain/compute_transaction, so it cannot run the transaction without "
           "keeping it. Nothing was signed or sent; SEND pushes it for real."
        << computed;
}

void DryRunTest::dryRunRefused()
{
    QFETCH(QString, profile);
    QFETCH(PushAction, action);
    QFETCH(QString, stage);
    QFETCH(QString, reason);
    QFETCH(QStringList, titles);
    QVERIFY(startNode(*node, {"--profile", profile}));
    PushJob job(*wallets);
    QSignalSpy requests(&job, &NodeJob::requestSent);
    const JobResult result = run(job, {action}, true);
    QVERIFY(!result.ok);
    QCOMPARE(result.stage, stage);
    QVERIFY2(result.reason.contains(reason), qPrintable(result.reason));
    QVERIFY(!job.trace().ok);
    // The local column "titles" hides the helper, hence the scope operator. The sizes are compared
    // before the loop, which then can index both lists alike.
    const QStringList sent = ::titles(requests);
    QCOMPARE(sent.size(), titles.size());
    for (int i = 0; i < titles.size(); ++i)
        QVERIFY2(sent[i].startsWith(titles[i]), qPrintable(sent[i]));
}

void DryRunTest::dryRunAnswerNotTaken_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("reason");
    // The rest of a reply body, put behind the transaction id, with %1 for the id and %2 for the
    // exception. QByteArray has no arg, so the places are filled with replace.
    const QByteArray processed = R"(, "processed": {"id": "%1", "receipt": {"status": "executed"},
        "action_traces": [], "except": %2})";
    // The reply looks like a successful run but carries an id that is not the one the job
    // computed. Its traces must not be shown as those of the user's transaction.
    QTest::newRow("another transaction's traces")
        << 202
        << QByteArray(
               R"({"transaction_id": "00ff")" + QByteArray(processed).replace("%1", "00ff").replace("%2", "null") + "}")
        << "The node ran transaction 00ff, not ";
    QTest::newRow("no traces") << 202 << QByteArray(R"({"transaction_id": "00ff"})")
                               << "The node's reply cannot be read: The reply holds no \"processed\" object.";
    // A 404 is read as a missing endpoint even when the body is HTML and not the node's own JSON
    // error.
    QTest::newRow("a proxy's bare 404") << 404 << QByteArray("<html>Not Found</html>")
                                        << "This node does not serve /v1/chain/compute_transaction";
}

// A proxy before the node answers compute_transaction in its place.
void DryRunTest::dryRunAnswerNotTaken()
{
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(QString, reason);
    QVERIFY(startNode(*node, {"--profile", "today"}));
    LoopbackHttpServer proxy;
    proxy.forwardTo(node->port());
    // Just this path gets the prepared reply, and the other requests go on to the node. The lambda
    // copies the status and the reply, so it does not depend on the locals.
    proxy.route("/v1/chain/compute_transaction",
        [status, reply](const LoopbackHttpServer::Request&) { return qMakePair(status, reply); });
    PushJob job(*wallets);
    QSignalSpy finished(&job, &NodeJob::finished);
    // The helper run always uses the node's port, so the job is started by hand here to go through
    // the proxy.
    QVERIFY(job.dryRun({loopback(proxy.port()), devtestActions("proxied")}).ok);
    QVERIFY(finished.wait(20000));
    const JobResult result = resultOf(finished);
    QVERIFY(!result.ok);
    QCOMPARE(result.stage, QString("compute_transaction"));
    // Compared by its beginning, because the first row's reason goes on with the id of the real
    // transaction, which is not known beforehand.
    QVERIFY2(result.reason.startsWith(reason), qPrintable(result.reason));
    QVERIFY(!job.trace().ok);
}

void DryRunTest::acceptedPushIsRead_data()
{
    QTest::addColumn<QString>("profile");
    // Today's nodes answer return values; older ones do not.
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("today") << "today"
                           << QStringList {"devtest devtest::greet | hello, eosio: hi => \"hello, eosio\"",
                                  "devtest devtest::calc | 6 + -7 = -1; 6 * -7 = -42 => {\"product\":-42,\"sum\":-1}",
                                  "devtest devtest::notify | notify eosio: kept => ",
                                  "  devtest devtest::record | record 0: kept => 0"};
    QTest::newRow("2018") << "2018"
                          << QStringList {"devtest devtest::greet | hello, eosio: hi => ",
                                 "devtest devtest::calc | 6 + -7 = -1; 6 * -7 = -42 => ",
                                 "devtest devtest::notify | notify eosio: kept => ",
                                 "  devtest devtest::record | record 0: kept => "};
}

// A real push has to be signed, so this test needs a wallet with the development key. The trace is
// read from the push reply and must describe the same tree as a dry run does.
void DryRunTest::acceptedPushIsRead()
{
    QFETCH(QString, profile);
    QFETCH(QStringList, lines);
    QVERIFY(startNode(*node, {"--profile", profile}));
    wallets->create("default");
    QVERIFY(importKeyText(*wallets, "default", devPrivateKey));
    PushJob job(*wallets);
    const JobResult result = run(job, devtestActions("kept"), false);
    QVERIFY2(result.ok, qPrintable(result.reason));
    QVERIFY(!job.isDryRun());
    const TransactionTrace& trace = job.trace();
    QVERIFY(trace.ok);
    // The id in the node's reply has to be the one the job computed when it signed, which ties the
    // trace to this transaction.
    QCOMPARE(trace.id, job.transactionIdSigned());
    // A push that was taken reports the block it went into, so the number must be above zero.
    QVERIFY(trace.blockNum > 0);
    QVERIFY(trace.netBytes > 0);
    QCOMPARE(trace.status, QString("executed"));
    QCOMPARE(describe(trace.actions), lines);
}

// Waiting on a spy needs the event loop of an application object, so it is made before the tests
// run. The number of failures becomes the exit code.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    DryRunTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "DryRunTest.moc"
