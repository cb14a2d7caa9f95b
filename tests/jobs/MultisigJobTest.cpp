/*
 * Runs the multisig jobs without a window, against a local node where one is needed. ProposeJob
 * packs a transfer and pushes the proposal, ProposalsQuery lists what the node holds,
 * ProposalReview decodes one entry, and MultisigJob pushes the approve, unapprove, cancel and exec
 * actions. The jobs are asynchronous, so waitFor turns each into a blocking call that yields one
 * JobResult. Tests that talk to the node call start() first; those for packing and for refused
 * inputs do without it. Folder, wallets and node are made anew for each test.
 */
#include "Jobs/MultisigJob.h"
#include "Chain/Abi.h"
#include "Chain/AbiSerializer.h"
#include "Jobs/ProposalReview.h"
#include "Jobs/ProposalsQuery.h"
#include "Jobs/ProposeJob.h"
#include "Wallet/EOSWalletManager.h"
#include "support/DevKeys.h"
#include "support/DevNode.h"
#include "support/JobSpies.h"
#include "support/KeyText.h"
#include "support/ScratchWorkingDir.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// Lets a test data column hold a vector of actions; addColumn and QFETCH do not compile for a type
// that is not declared to the metatype system.
Q_DECLARE_METATYPE(std::vector<Action>)

namespace {

// The %1 takes a memo, so a transfer can be told apart by the proposal it was made for.
const QString transferArgs = R"({"from": "eosio", "to": "eosio.token", "quantity": "1.0000 SYS", "memo": "%1"})";

PushInputs payout(const NodeAddress& node, const QString& memo)
{
    return {node, "eosio.token", "transfer", "eosio", transferArgs.arg(memo)};
}

// Runs the event loop until the job ends. A job refused by its own start() never gets going, so
// that result is returned at once; a job still running after 20 seconds gives a failure with the
// stage "test".
JobResult waitFor(NodeJob& job, const JobResult& started)
{
    if (!started.ok)
        return started;
    // The spy is connected after start() has returned, so this relies on finished being emitted
    // later, from the event loop, and not inside start().
    QSignalSpy finished(&job, &NodeJob::finished);
    if (!finished.wait(20000))
        return JobResult::failure("test", "the job did not finish");
    return resultOf(finished);
}

// Reads the same ABI file that libraryPacked hands to the tool, so both sides pack by one
// definition.
Abi msigAbi()
{
    QFile file(QStringLiteral(DEVNODE_DIR) + "/abi/eosio.msig.abi.json");
    file.open(QIODevice::ReadOnly);
    return Abi::fromJson(QJsonDocument::fromJson(file.readAll()).object()).abi;
}

// The propose action's data as the Antelope library packs the arguments.
QString libraryPacked(const QJsonObject& arguments)
{
    // The tool reads the arguments as JSON on its standard input and prints the packed bytes as
    // hex.
    QProcess tool;
    tool.start(QStringLiteral(NODE_PROGRAM),
        {QStringLiteral(MSIG_PACK), QStringLiteral(DEVNODE_DIR),
            QStringLiteral(DEVNODE_DIR) + "/abi/eosio.msig.abi.json"});
    tool.write(QJsonDocument(arguments).toJson());
    // Closing the channel marks the end of the input; a tool that reads to the end would otherwise
    // wait until the timeout.
    tool.closeWriteChannel();
    // The failure text can never equal a hex string, so the caller's comparison fails and prints
    // the tool's own error.
    if (!tool.waitForFinished(15000) || tool.exitCode() != 0)
        return "failed: " + QString::fromUtf8(tool.readAllStandardError());
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

// The data is hex text of arguments already packed, and the permission is fixed to active.
Action transferAction(const QString& actor, const QString& data)
{
    return Action(TypeName("eosio.token"), TypeName("transfer"), TypePermissionLevel(actor.toStdString(), "active"),
        data.toStdString());
}

} // namespace

// Proposals to eosio.msig against today's simulated node: proposed from
// the Push page's actions, listed, reviewed, approved and executed, and
// each of the contract's refusals explained. eosio, which the development
// key controls, proposes a transfer of its own; eosio.token, which that key
// controls too, approves where it was not asked to.
class MultisigJobTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void proposeArgumentsPackAsTheLibrary_data();
    void proposeArgumentsPackAsTheLibrary();
    void proposeRefusesInputs_data();
    void proposeRefusesInputs();
    void proposeListReviewApproveExecute();
    void refusalsExplained_data();
    void refusalsExplained();
    void proposerCancels();

private:
    // Kept apart from init() because it costs a node start that several tests do not need. The
    // development key it imports is what signs the pushes.
    bool start();
    // Meaningful only after start(), when the node has a port.
    NodeAddress address() const { return loopback(node->port()); }
    // The proposer is eosio and the name doubles as the transfer's memo.
    JobResult propose(const QString& name, const QString& requested = "eosio@active");
    QVector<MultisigProposal> list();
    JobResult push(const PushAction& action);

    // Declared in order of dependence: the wallets keep their data inside the folder, so the
    // folder has to outlive them.
    std::unique_ptr<ScratchWorkingDir> folder;
    std::unique_ptr<EOSWalletManager> wallets;
    std::unique_ptr<DevNode> node;
};

void MultisigJobTest::initTestCase()
{
    // QSignalSpy can record a signal's JobResult argument only once the type is registered.
    qRegisterMetaType<JobResult>();
}

void MultisigJobTest::init()
{
    folder = std::make_unique<ScratchWorkingDir>();
    wallets = std::make_unique<EOSWalletManager>(folder->path("data"));
    node = std::make_unique<DevNode>();
}

void MultisigJobTest::cleanup()
{
    // Taken down in the reverse order of init(), so nothing still uses the folder when it goes.
    node.reset();
    wallets.reset();
    folder.reset();
}

bool MultisigJobTest::start()
{
    if (!startNode(*node, {"--profile", "today"}))
        return false;
    wallets->create("default");
    return importKeyText(*wallets, "default", devPrivateKey);
}

JobResult MultisigJobTest::propose(const QString& name, const QString& requested)
{
    ProposeJob job(*wallets);
    // The proposal stays open for 24 hours, long enough that none expires during a test.
    return waitFor(job, job.start(payout(address(), name), {"eosio", name, requested, 24}));
}

QVector<MultisigProposal> MultisigJobTest::list()
{
    ProposalsQuery query;
    const JobResult result = waitFor(query, query.start(address(), "eosio"));
    // Callers get only the proposals, so the reason for a failed query goes to the test log.
    if (!result.ok)
        qWarning("%s", qPrintable(result.reason));
    return query.proposals();
}

JobResult MultisigJobTest::push(const PushAction& action)
{
    MultisigJob job(*wallets);
    return waitFor(job, job.start(address(), action));
}

void MultisigJobTest::proposeArgumentsPackAsTheLibrary_data()
{
    QTest::addColumn<std::vector<Action>>("actions");
    QTest::addColumn<QString>("requested");
    // Already packed bytes, which propose carries unread inside the nested transaction. That is
    // why the test needs the eosio.msig ABI but not the token's.
    const QString memoData = "0000000000ea305500a6823403ea3055102700000000000004535953000000000461626364";
    QTest::newRow("one action, one approval")
        << std::vector<Action> {transferAction("eosio", memoData)} << "eosio@active";
    // Covers an action with empty data, a list with and without a space after the comma, and a
    // level, carol, that names no permission.
    QTest::newRow("two actions, several approvals")
        << std::vector<Action> {transferAction("eosio", memoData), transferAction("alice", "")}
        << "alice@active, bob@owner,carol";
}

// The nested transaction, its actions' data as bytes, and the requested
// levels in the order typed.
void MultisigJobTest::proposeArgumentsPackAsTheLibrary()
{
    QFETCH(std::vector<Action>, actions);
    QFETCH(QString, requested);
    const ProposalInputs proposal {"eosio@active", "payout", requested, 24};
    // The expiration is a fixed text so that the bytes do not depend on the clock. Both packers
    // get this same object, so the test compares the packing and not how the arguments were made.
    const QJsonObject arguments = proposal.proposeArguments(actions, "2027-01-05T10:20:30");
    const AbiPacked packed = abiPackAction(msigAbi(), "propose", arguments);
    QVERIFY2(packed.ok, qPrintable(packed.error));
    QCOMPARE(QString::fromLatin1(packed.bytes.toHex()), libraryPacked(arguments));
}

// Each row spoils one input and leaves the others valid. The reasons are beginnings of the full
// message, compared with startsWith.
void MultisigJobTest::proposeRefusesInputs_data()
{
    QTest::addColumn<QString>("proposer");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("requested");
    QTest::addColumn<int>("hours");
    QTest::addColumn<QString>("reason");
    QTest::newRow("two proposers") << "eosio, alice"
                                   << "pay"
                                   << "eosio@active" << 24 << "Proposer: name one account";
    QTest::newRow("proposer not a name") << "Eosio"
                                         << "pay"
                                         << "eosio@active" << 24 << "Proposer: ";
    // This name has 18 characters, while a chain name holds at most 13.
    QTest::newRow("proposal name too long") << "eosio"
                                            << "payoutsforeveryone"
                                            << "eosio@active" << 24 << "Proposal name";
    // A lone space counts as no approval at all, like an empty field.
    QTest::newRow("no approval requested") << "eosio"
                                           << "pay"
                                           << " " << 24 << "Requested approvals: name at least one";
    // The first level is valid and the second is not, so the message has to quote the faulty part,
    // "bob@", and not the whole list.
    QTest::newRow("approval without permission")
        << "eosio"
        << "pay"
        << "alice@active, bob@" << 24 << "Requested approvals: In \"bob@\", the permission";
    // Zero is just below the lowest accepted value, 1.
    QTest::newRow("no time to approve") << "eosio"
                                        << "pay"
                                        << "eosio@active" << 0 << "Expiration: from 1 to";
}

// Nothing goes to the node for a proposal the chain would read otherwise.
void MultisigJobTest::proposeRefusesInputs()
{
    QFETCH(QString, proposer);
    QFETCH(QString, name);
    QFETCH(QString, requested);
    QFETCH(int, hours);
    QFETCH(QString, reason);
    ProposeJob job(*wallets);
    // No node has been started and port 1 is only a placeholder: the refusal has to come from
    // start() itself, before any connection matters.
    const JobResult result = job.start(payout(loopback(1), "x"), {proposer, name, requested, hours});
    QVERIFY(!result.ok);
    QCOMPARE(result.stage, QString("names"));
    QVERIFY2(result.reason.startsWith(reason), qPrintable(result.reason));
    // A refused job must not stay running, because waitFor returns early in this case and nobody
    // would wait for its end.
    QVERIFY(!job.isRunning());
}

void MultisigJobTest::proposeListReviewApproveExecute()
{
    QVERIFY(start());
    // The job is made here and not through propose() so that its requests can be watched and the
    // expiration set to 48 hours.
    ProposeJob proposeJob(*wallets);
    QSignalSpy requests(&proposeJob, &NodeJob::requestSent);
    const JobResult proposed =
        waitFor(proposeJob, proposeJob.start(payout(address(), "first"), {"eosio", "first", "eosio@active", 48}));
    QVERIFY2(proposed.ok, qPrintable(proposed.reason));
    QStringList sent = titles(requests);
    // Only the opening order is fixed: both ABIs are fetched before get_info.
    QCOMPARE(sent.mid(0, 3), QStringList({"0 get_abi", "0 get_abi", "1 get_info"}));

    QVector<MultisigProposal> proposals = list();
    QCOMPARE(proposals.size(), 1);
    MultisigProposal proposal = proposals.first();
    QCOMPARE(proposal.id.name, QString("first"));
    QCOMPARE(proposal.requested.size(), 1);
    QCOMPARE(proposal.requested.first().level, QString("eosio@active"));
    // Before any approval the level stands under requested, provided is empty and there is no
    // earliest execution time. The approval below turns all three round.
    QVERIFY(proposal.provided.isEmpty());
    QVERIFY(proposal.earliestExec.isEmpty());

    ProposalReview review;
    const JobResult reviewed = waitFor(review, review.start(address(), proposal));
    QVERIFY2(reviewed.ok, qPrintable(reviewed.reason));
    const QJsonArray actions = review.transaction().value("actions").toArray();
    QCOMPARE(actions.size(), 1);
    const QJsonObject transfer = actions.first().toObject();
    QCOMPARE(transfer.value("account").toString(), QString("eosio.token"));
    // The typed JSON was packed, stored by the contract and decoded again, so equality here covers
    // the whole round trip.
    QCOMPARE(transfer.value("data").toObject(), QJsonDocument::fromJson(transferArgs.arg("first").toUtf8()).object());
    QCOMPARE(transfer.value("authorization").toArray().first().toObject().value("actor").toString(), QString("eosio"));
    const QDateTime expires = QDateTime::fromString(review.transaction().value("expiration").toString(), Qt::ISODate);
    // The chain's time text carries no zone and Qt would read it as local time. Rebuilding it as
    // UTC keeps the result independent of the machine's time zone.
    const qint64 ahead = QDateTime::currentDateTimeUtc().secsTo(QDateTime(expires.date(), expires.time(), Qt::UTC));
    // 48 hours are 172800 seconds; the 120 seconds of tolerance cover the time spent since
    // proposing.
    QVERIFY2(qAbs(ahead - 48 * 3600) < 120, qPrintable(QString::number(ahead)));

    const ProposalId id {"eosio", "first"};
    // The packed transaction goes along so that the contract can refuse if the stored one differs.
    // The level is given as plain "eosio" and is listed below as eosio@active.
    const JobResult approved = push(approveAction(id, "eosio", proposal.packedTransaction));
    QVERIFY2(approved.ok, qPrintable(approved.reason));
    // For an empty list value(0) gives a default proposal, so the checks below fail in the
    // ordinary way instead of reading out of range.
    proposal = list().value(0);
    QVERIFY(proposal.requested.isEmpty());
    QCOMPARE(proposal.provided.size(), 1);
    QCOMPARE(proposal.provided.first().level, QString("eosio@active"));
    QVERIFY(!proposal.earliestExec.isEmpty());

    // Made here and not through push(), because the replies are needed as well as the result.
    MultisigJob exec(*wallets);
    QSignalSpy replies(&exec, &NodeJob::replyReceived);
    const JobResult executed = waitFor(exec, exec.start(address(), execAction(id, "eosio@active")));
    QVERIFY2(executed.ok, qPrintable(executed.reason));
    // The last reply is the one to the push; its argument at index 1 is the body.
    const QJsonArray traces = QJsonDocument::fromJson(replies.last().at(1).toByteArray())
                                  .object()
                                  .value("processed")
                                  .toObject()
                                  .value("action_traces")
                                  .toArray();
    // The first trace is exec itself and the second is the transfer it ran.
    QCOMPARE(traces.size(), 2);
    QCOMPARE(traces.at(1).toObject().value("act").toObject().value("name").toString(), QString("transfer"));
    QVERIFY(list().isEmpty());
}

void MultisigJobTest::refusalsExplained_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("meaning");
    QTest::newRow("an approval not requested") << "approve as eosio.token"
                                               << "approval is not on the list of requested approvals"
                                               << "The proposal does not ask for this approval";
    // The contract answers a second approval with the same words as one never asked for, so the
    // explanation has to name both causes.
    QTest::newRow("an approval twice") << "approve twice"
                                       << "approval is not on the list of requested approvals"
                                       << "or it was given already";
    QTest::newRow("executing before enough approvals") << "exec"
                                                       << "transaction authorization failed"
                                                       << "the proposal needs more approvals";
    QTest::newRow("unapproving what was not approved") << "unapprove"
                                                       << "no approval previously granted"
                                                       << "there is nothing to take back";
    QTest::newRow("a proposal name taken") << "propose again"
                                           << "proposal with the same name exists"
                                           << "choose another name";
    // The transfer needs eosio's authority, which an approval by eosio.token cannot give, so
    // propose itself is refused and nothing is stored.
    QTest::newRow("approvals that cannot satisfy it") << "propose, requesting eosio.token"
                                                      << "transaction authorization failed"
                                                      << "request the permissions those actions name";
    // One zero byte is appended to the reviewed bytes, which is enough to change their hash.
    QTest::newRow("a transaction changed since review") << "approve another transaction"
                                                        << "hash mismatch"
                                                        << "is not the one reviewed";
    // The proposal still has about 24 hours to run, so only its proposer can remove it.
    QTest::newRow("cancel by another before expiration") << "cancel as eosio.token"
                                                         << "cannot cancel until expiration"
                                                         << "Only the proposer may cancel";
    // This step is handled by the final else in refusalsExplained, and so would be any step whose
    // text matches no branch. New rows need a branch of their own.
    QTest::newRow("an unknown proposal") << "exec another"
                                         << "proposal not found"
                                         << "List the proposals again";
}

// Each refusal ends the push with the contract's own words, then what they
// mean for the proposal.
void MultisigJobTest::refusalsExplained()
{
    QFETCH(QString, step);
    QFETCH(QString, refusal);
    QFETCH(QString, meaning);
    QVERIFY(start());
    // Each row starts from one stored proposal with no approvals.
    const JobResult proposed = propose("pay");
    QVERIFY2(proposed.ok, qPrintable(proposed.reason));
    const MultisigProposal proposal = list().value(0);
    const ProposalId id {"eosio", "pay"};
    JobResult result;
    if (step == "approve as eosio.token")
        result = push(approveAction(id, "eosio.token@active", proposal.packedTransaction));
    else if (step == "approve twice") {
        // The first approval has to succeed, or the second would not be a repeat.
        QVERIFY(push(approveAction(id, "eosio", proposal.packedTransaction)).ok);
        result = push(approveAction(id, "eosio", proposal.packedTransaction));
    } else if (step == "exec")
        result = push(execAction(id, "eosio"));
    else if (step == "unapprove")
        result = push(unapproveAction(id, "eosio@active"));
    else if (step == "propose again")
        result = propose("pay");
    else if (step == "propose, requesting eosio.token")
        result = propose("other", "eosio.token@active");
    else if (step == "approve another transaction")
        result = push(approveAction(id, "eosio", proposal.packedTransaction + '\0'));
    else if (step == "cancel as eosio.token")
        result = push(cancelAction(id, "eosio.token"));
    else
        result = push(execAction({"eosio", "nosuch"}, "eosio"));
    QVERIFY(!result.ok);
    // This stage shows that the node refused the push; a refusal by the job's own input checks has
    // the stage "names".
    QCOMPARE(result.stage, QString("push_transaction"));
    QVERIFY2(result.reason.contains(refusal), qPrintable(result.reason));
    QVERIFY2(result.reason.contains(meaning), qPrintable(result.reason));
}

void MultisigJobTest::proposerCancels()
{
    QVERIFY(start());
    QVERIFY(propose("gone").ok);
    // Unlike eosio.token in the refusals, the proposer may cancel before expiration, and no
    // approval is needed for it.
    const JobResult cancelled = push(cancelAction({"eosio", "gone"}, "eosio"));
    QVERIFY2(cancelled.ok, qPrintable(cancelled.reason));
    QVERIFY(list().isEmpty());
}

// The jobs need an event loop but no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(MultisigJobTest)
#include "MultisigJobTest.moc"
