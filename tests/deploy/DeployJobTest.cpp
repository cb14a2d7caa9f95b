#include "Jobs/DeployJob.h"
#include "Jobs/AbiPins.h"
#include "Jobs/AbiQuery.h"
#include "Jobs/DeployFiles.h"
#include "Wallet/EOSWalletManager.h"
#include "support/DevAccounts.h"
#include "support/DevKeys.h"
#include "support/DevNode.h"
#include "support/JobSpies.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScratchWorkingDir.h"
#include "support/UnlockedWallet.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

const QString todayChainId = "576eac07adbc4d137ce8be93f1b7333cc702b090e410e92ab9094847a3448673";

// An empty module with one custom section, so that no two tests' code is
// mistaken for the other's.
QByteArray wasm(const QByteArray& name)
{
    return QByteArray("\0asm\1\0\0\0\0", 9) + char(name.size() + 1) + char(name.size()) + name;
}

DeployAbi helloAbi()
{
    QFile file(QStringLiteral(DEPLOY_TEST_DIR) + "/hello.abi.json");
    file.open(QIODevice::ReadOnly);
    return abiFromJsonText(file.readAll());
}

} // namespace

// The deploy job against the simulated node: code and ABI set in one
// transaction and checked by their hashes, the ABI alone, too little RAM
// named and bought in the same transaction, and a node whose hashes are
// not those sent. Each case has a node, a folder and a wallet store of its
// own.
class DeployJobTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void deploySetsCodeAndAbi_data();
    void deploySetsCodeAndAbi();
    void abiOnlyLeavesCode();
    void tooLittleRamSaysHowMuchAndBuys_data();
    void tooLittleRamSaysHowMuchAndBuys();
    void dryRunKeepsNothing();
    void hashNotSentIsAFailure();
    void badAnswerEndsTheJob_data();
    void badAnswerEndsTheJob();
    void badAccountStartsNothing();

private:
    // An account with the development key; on today's chain with the RAM
    // bought for it by eosio and 100 SYS to buy more with.
    bool createAccount(const QString& name, int ramBytes, bool today, bool withTokens = true);
    JobResult deploy(DeployJob& job, const DeployInputs& inputs, QStringList* sent = nullptr, bool dry = false);
    DeployInputs inputs(const QString& account, const QByteArray& code) const;

    std::unique_ptr<ScratchWorkingDir> folder;
    std::unique_ptr<EOSWalletManager> wallets;
    std::unique_ptr<DevNode> node;
};

void DeployJobTest::initTestCase()
{
    qRegisterMetaType<JobResult>();
    qRegisterMetaType<DeployRam>();
}

void DeployJobTest::init()
{
    folder = std::make_unique<ScratchWorkingDir>();
    wallets = std::make_unique<EOSWalletManager>(folder->path("data"));
    unlockedWallet(*wallets, "default", {devPrivateKey});
    node = std::make_unique<DevNode>();
}

void DeployJobTest::cleanup()
{
    node.reset();
    wallets.reset();
    folder.reset();
}

bool DeployJobTest::createAccount(const QString& name, int ramBytes, bool today, bool withTokens)
{
    return createDevAccount(*wallets, loopback(node->port()), name, ramBytes, today, withTokens);
}

DeployInputs DeployJobTest::inputs(const QString& account, const QByteArray& code) const
{
    const DeployAbi abi = helloAbi();
    DeployInputs given;
    given.node = loopback(node->port());
    given.account = account;
    given.code = code;
    given.abi = abi.model;
    given.abiBinary = abi.binary;
    return given;
}

JobResult DeployJobTest::deploy(DeployJob& job, const DeployInputs& given, QStringList* sent, bool dry)
{
    QSignalSpy requests(&job, &NodeJob::requestSent);
    QSignalSpy finished(&job, &NodeJob::finished);
    const JobResult started = dry ? job.dryRun(given) : job.start(given);
    if (!started.ok)
        return started;
    if (!finished.wait(20000))
        return JobResult::failure("test", "the job did not end");
    if (sent)
        *sent = titles(requests);
    return resultOf(finished);
}

void DeployJobTest::deploySetsCodeAndAbi_data()
{
    QTest::addColumn<QString>("profile");
    QTest::newRow("today") << "today";
    QTest::newRow("2018") << "2018";
}

void DeployJobTest::deploySetsCodeAndAbi()
{
    QFETCH(QString, profile);
    QVERIFY(startNode(*node, {"--profile", profile}));
    QVERIFY(createAccount("hello", 20000, profile == "today"));
    AbiPins pins;
    DeployJob job(*wallets);
    job.setAbiPins(&pins);
    QSignalSpy ram(&job, &DeployJob::ramRead);
    const DeployInputs given = inputs("hello", wasm("first"));
    QStringList sent;
    const JobResult result = deploy(job, given, &sent);
    QVERIFY2(result.ok, qPrintable(result.stage + ": " + result.reason));
    QVERIFY2(result.reason.contains(sha256Hex(given.code).left(12)) &&
            result.reason.contains(sha256Hex(given.abiBinary).left(12)),
        qPrintable(result.reason));
    QCOMPARE(sent.first(), QString("0 get_account"));
    QVERIFY2(
        sent.mid(sent.size() - 2) == QStringList({"6 get_code_hash", "7 get_raw_abi"}), qPrintable(sent.join(", ")));
    // 2018's nodes lack get_code_hash: get_raw_abi names the code hash.
    QCOMPARE(result.reason.contains("This node has no get_code_hash"), profile == "2018");

    QCOMPARE(ram.size(), 1);
    const DeployRam read = ram.first().at(0).value<DeployRam>();
    QCOMPARE(read.charge, deployRamCharge(given.code.size(), given.abiBinary.size()));
    QCOMPARE(read.quota, profile == "today" ? qint64(21400) : qint64(-1));

    // The node serves the ABI set, and the next push to the contract signs
    // with it without asking: its digest is the one kept.
    AbiQuery query;
    QSignalSpy queried(&query, &NodeJob::finished);
    QVERIFY(query.start(given.node, "hello").ok);
    QVERIFY(queried.wait(10000));
    QVERIFY(resultOf(queried).ok);
    QCOMPARE(query.abi().actionNames(), QStringList({"hi", "transfer"}));
    const QString chain = profile == "today" ? todayChainId : QString(64, '0');
    const std::optional<AbiPin> pin = pins.known(chain, "hello");
    QVERIFY(pin);
    QCOMPARE(pin->digest, sha256Hex(given.abiBinary));
}

void DeployJobTest::abiOnlyLeavesCode()
{
    QVERIFY(startNode(*node, {"--profile", "today"}));
    QVERIFY(createAccount("hello", 20000, true));
    DeployJob job(*wallets);
    QVERIFY(deploy(job, inputs("hello", wasm("kept"))).ok);
    QStringList sent;
    const JobResult result = deploy(job, inputs("hello", QByteArray()), &sent);
    QVERIFY2(result.ok, qPrintable(result.stage + ": " + result.reason));
    QVERIFY2(result.reason.startsWith("The ABI of hello is set"), qPrintable(result.reason));
    QVERIFY(!sent.contains("6 get_code_hash"));
    QCOMPARE(sent.last(), QString("7 get_raw_abi"));
    // The same code again is refused by the chain; the line says what to do.
    const JobResult again = deploy(job, inputs("hello", wasm("kept")));
    QVERIFY(!again.ok);
    QVERIFY2(again.reason.endsWith("tick \"ABI only\" to set the ABI alone."), qPrintable(again.reason));
}

void DeployJobTest::tooLittleRamSaysHowMuchAndBuys_data()
{
    QTest::addColumn<bool>("dry");
    QTest::addColumn<QString>("stage");
    QTest::newRow("deploy") << false << "push_transaction";
    QTest::newRow("dry run") << true << "compute_transaction";
}

// 3,400 bytes (the 1,400 given and 2,000 bought) against 2,996 used: the
// ABI and ten bytes for each byte of code do not fit.
void DeployJobTest::tooLittleRamSaysHowMuchAndBuys()
{
    QFETCH(bool, dry);
    QFETCH(QString, stage);
    QVERIFY(startNode(*node, {"--profile", "today"}));
    QVERIFY(createAccount("hello", 2000, true));
    DeployJob job(*wallets);
    QSignalSpy ram(&job, &DeployJob::ramRead);
    DeployInputs given = inputs("hello", wasm(QByteArray(200, 'x')));
    const JobResult refused = deploy(job, given, nullptr, dry);
    QVERIFY(!refused.ok);
    QCOMPARE(refused.stage, stage);
    const qint64 needs = 2996 + deployRamCharge(given.code.size(), given.abiBinary.size());
    QCOMPARE(job.ramShortfall(), needs - 3400);
    QVERIFY2(
        refused.reason.contains(QString("buy at least %1 more bytes").arg(needs - 3400)), qPrintable(refused.reason));
    QCOMPARE(ram.first().at(0).value<DeployRam>().shortfall(), needs - 3400);

    given.buyRamBytes = quint32(job.ramShortfall());
    const JobResult bought = deploy(job, given, nullptr, dry);
    QVERIFY2(bought.ok, qPrintable(bought.stage + ": " + bought.reason));
    QCOMPARE(job.ramShortfall(), qint64(0));
}

void DeployJobTest::dryRunKeepsNothing()
{
    QVERIFY(startNode(*node, {"--profile", "today"}));
    QVERIFY(createAccount("hello", 20000, true));
    DeployJob job(*wallets);
    QStringList sent;
    const JobResult result = deploy(job, inputs("hello", wasm("tried")), &sent, true);
    QVERIFY2(result.ok, qPrintable(result.stage + ": " + result.reason));
    QVERIFY2(result.reason.startsWith("Dry run: the transaction would pass"), qPrintable(result.reason));
    QVERIFY2(sent.last().startsWith("3 compute_transaction (dry run)"), qPrintable(sent.join(", ")));
    QVERIFY(!sent.contains("2 get_required_keys"));
    AbiQuery query;
    QSignalSpy queried(&query, &NodeJob::finished);
    QVERIFY(query.start(loopback(node->port()), "hello").ok);
    QVERIFY(queried.wait(10000));
    QVERIFY2(resultOf(queried).reason.contains("has no contract"), qPrintable(resultOf(queried).reason));
}

// A node that serves another ABI than the one set (the devnode's lie) is
// not taken as having set it.
void DeployJobTest::hashNotSentIsAFailure()
{
    QVERIFY(startNode(*node, {"--profile", "today", "--lie", "abi"}));
    // The lie reaches eosio.token's ABI too: no transfer packs right.
    QVERIFY(createAccount("hello", 20000, true, false));
    DeployJob job(*wallets);
    const DeployInputs given = inputs("hello", wasm("lied"));
    const JobResult result = deploy(job, given);
    QVERIFY(!result.ok);
    QCOMPARE(result.stage, QString("get_raw_abi"));
    QVERIFY2(result.reason.contains("not " + sha256Hex(given.abiBinary) + ", the SHA-256 of the ABI sent"),
        qPrintable(result.reason));
}

void DeployJobTest::badAnswerEndsTheJob_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("stage");
    QTest::addColumn<QString>("reason");
    const QByteArray error = R"({"code": 500, "message": "Internal Service Error", "error": {"code": 3010001, )"
                             R"("name": "name_type_exception", "what": "Invalid name", "details": []}})";
    for (const QByteArray& path : {QByteArray("/v1/chain/get_account"), QByteArray("/v1/chain/get_code_hash")}) {
        const QString stage = QString::fromLatin1(path.mid(path.lastIndexOf('/') + 1));
        QTest::addRow("%s: 500 with the node's error", path.constData())
            << path << 500 << error << stage << "Invalid name";
        QTest::addRow("%s: 200 with an error body", path.constData())
            << path << 200 << error << stage << "Invalid name";
        QTest::addRow("%s: 502 from a gateway", path.constData())
            << path << 502 << QByteArray("<html>Bad Gateway</html>") << stage << "502";
        QTest::addRow("%s: no reply", path.constData())
            << path << 0 << QByteArray() << stage << "answered nothing: it closed the connection without a reply";
    }
}

// Whatever the node answers at the first stage or at the check after the
// push, a reply that is no success ends the job as failed at that stage:
// a deploy is never told as done on a check that was not answered.
void DeployJobTest::badAnswerEndsTheJob()
{
    QFETCH(QByteArray, path);
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(QString, stage);
    QFETCH(QString, reason);
    QVERIFY(startNode(*node, {"--profile", "today"}));
    QVERIFY(createAccount("hello", 20000, true, false));
    LoopbackHttpServer proxy;
    proxy.forwardTo(node->port());
    if (status == 0)
        proxy.lose(path, LoopbackHttpServer::Loss::AfterNode);
    else
        proxy.route(path, [status, reply](const LoopbackHttpServer::Request&) { return qMakePair(status, reply); });
    DeployJob job(*wallets);
    DeployInputs given = inputs("hello", wasm("answers"));
    given.node = loopback(proxy.port());
    const JobResult result = deploy(job, given);
    QVERIFY(!result.ok);
    QCOMPARE(result.stage, stage);
    QVERIFY2(result.reason.contains(reason), qPrintable(result.reason));
}

void DeployJobTest::badAccountStartsNothing()
{
    DeployJob job(*wallets);
    DeployInputs given;
    given.account = "Hello";
    given.abiBinary = "x";
    const JobResult result = job.start(given);
    QVERIFY(!result.ok);
    QCOMPARE(result.stage, QString("names"));
    QVERIFY(!job.isRunning());
}

QTEST_GUILESS_MAIN(DeployJobTest)
#include "DeployJobTest.moc"
