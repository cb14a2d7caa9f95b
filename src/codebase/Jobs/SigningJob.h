#pragma once

#include "Chain/SignedTransaction.h"
#include "Chain/TypeChainId.h"
#include "Jobs/AbiPins.h"
#include "Jobs/AuthorityTrace.h"
#include "Jobs/ChainIds.h"
#include "Jobs/NodeJob.h"
#include "Jobs/TransactionFinding.h"
#include "Jobs/TransactionTrace.h"
#include "Wallet/KeySigner.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVector>

#include <functional>

// A signing job's stages in the order the Output panel shows them: each is
// its section there.
enum class SigningStage { GetAbi, GetInfo, GetRequiredKeys, PushTransaction, GetAccount, FindingOut };

constexpr int sectionOf(SigningStage stage)
{
    return static_cast<int>(stage);
}

// What a job that signs does after packing its actions: get_info for the
// head block and the chain id; the transaction the derived job builds on
// it; get_required_keys; get_account of each authorizing account, so that a
// required key no declared authority lists is refused; the signatures over
// that chain id by every required key an unlocked wallet holds; then
// push_transaction, its section titled with the id of what was signed. The
// push succeeded only when the node answers 2xx with that id.
//
// A push whose reply is lost (the connection closed or reset, a timeout
// after it went out, a reply cut short), and one the node holds already
// (a copy reached it before), may have gone in: the job says so and finds
// out by the id, from the node's get_transaction_status where it serves
// it, else from the history API's get_transaction, looking again every
// second until the node's clock passes the transaction's expiration. It
// ends with what it found: in a block, or not found by the expiration (it
// did not go in), or that it could not be told.
class SigningJob : public NodeJob {
    Q_OBJECT

public:
    // Signs with the keys the signer holds, which must outlive the job.
    explicit SigningJob(const KeySigner& signer, QObject* parent = nullptr);

    // The chain ids this job holds nodes to, and the pinned chains whose
    // nodes must name their own; a job has its own until handed the
    // window's, shared with its other jobs.
    void setChainIds(ChainIds* shared) { chainIds = shared ? shared : &ownChainIds; }
    // The user's answer to chainIdChanged: true goes on and signs for the
    // node's new chain id, false ends the job.
    void answerChainIdChange(bool signForNew);
    // The ABI digests this job checks and keeps; a job has its own, for the
    // session, until handed the window's.
    void setAbiPins(AbiPins* shared) { abiPins = shared ? shared : &ownAbiPins; }
    // The user's answer to abiChanged: true signs with the new ABI and keeps
    // its digest, false ends the job.
    void answerAbiChange(bool signWithNew);
    // Where a lost push is looked up when the node does not serve the
    // look-up: a Hyperion service, or the node itself.
    void setHistoryApi(const NodeAddress& address) { historyApi = address; }
    // The id of the transaction signed last, once signed.
    QString transactionIdSigned() const { return signedId; }
    // How often a lost push is looked up; tests shorten it.
    void setLookUpInterval(int ms) { lookUpIntervalMs = ms; }
    // What the node did with the transaction of the last run: an accepted
    // push, or a dry run that would pass. Not ok after any other end.
    const TransactionTrace& trace() const { return lastTrace; }
    // Whether the last run was a dry run.
    bool isDryRun() const { return dry; }

signals:
    // The node names another chain id than when a job of this window last
    // read it, and its chain is not pinned (a pinned one ends the job at
    // get_info, naming both ids). The job waits for answerChainIdChange; when nothing is
    // connected here to ask, it ends at get_info.
    void chainIdChanged(const QString& before, const QString& now);
    // The contract's ABI is another than the one last signed with on this
    // chain; details names the chain id, both digests, when the old one was
    // seen and what changed. The job waits for answerAbiChange; when nothing
    // is connected here to ask, it ends before signing.
    void abiChanged(const QString& contract, const QString& details);

protected:
    // Runs the stages from get_info on. level is the authorization the
    // actions declare ("alice@active", several joined by ", "), named when a
    // refusal is explained;
    // pushTitle is the push request's title in the Output panel.
    void signAndPush(const QString& level, const QString& pushTitle);
    // In place of signAndPush: get_info, then the transaction built on it
    // goes to compute_transaction without signatures, in the push's section.
    // The node runs it and keeps nothing; nothing is signed, no wallet is
    // asked, nothing is sent for inclusion, and a lost reply is not looked
    // up. A node that lacks the endpoint is told so.
    void dryRun(const QString& level);
    // The contracts whose ABIs packed the actions: each digest is checked
    // against the one kept for the chain before anything is signed.
    void clearSigningAbis() { signingAbis.clear(); }
    void addSigningAbi(const QString& contract, const AbiModel& model);
    // The contract's ABI is now the one this job's transaction set: its
    // digest is kept as the one signed with on the chain, so that the next
    // push to it asks nothing; the reason when saving failed.
    QString keepSetAbi(const QString& contract, const AbiModel& model);
    // The transaction to sign, over the head block of the get_info reply.
    virtual SignedTransaction transactionFor(const QJsonObject& info) = 0;
    // Between signing and pushing; false ends the job, which it has failed.
    virtual bool readyToPush();
    // The node took the transaction that was signed; told, when not empty,
    // is how that was found out after its reply was lost.
    virtual void pushAccepted(const QString& told);
    // A lost push was not found by its expiration: it did not go in.
    virtual void pushMissed();

    JobKnowledge knowledge(const QString& stage) const override;
    void dropped() override;
    bool takeFailedReply(const QString& stage, int status, const QByteArray& reply) override;
    QString cancellationReason() const override;

private:
    void infoReturned(const QJsonObject& info);
    void onChain(const QJsonObject& info, const TypeChainId& chainId);
    void askAboutChainId(const TypeChainId& before, const TypeChainId& now, std::function<void()> proceed);
    void checkAbi();
    void keepAbi();
    void askForKeys();
    void requiredKeysReturned(const QJsonObject& reply);
    void readNextAccount();
    void signEach();
    void pushReturned(const QJsonObject& reply);
    void dryRunInfoReturned(const QJsonObject& info);
    void computed(const QJsonObject& reply);
    bool dryRunUnserved(int status, const QByteArray& reply);
    JobKnowledge dryRunKnowledge() const;
    const Abi* abiAtHand(const QString& account);

    const KeySigner& signer;
    void findOut(const QString& what);
    void lookUp();
    void lookedUp(const TransactionFinding& finding);
    QDateTime nodeNow() const;
    bool pastExpiration(bool history) const;
    void endFindingOut(const TransactionFinding& last);

    ChainIds ownChainIds;
    ChainIds* chainIds = &ownChainIds;
    // Set while the job waits for the user's answer about a new chain id.
    std::function<void()> proceedOnNewChain;
    TypeChainId newChainId;
    QString chainChange;

    AbiPins ownAbiPins;
    AbiPins* abiPins = &ownAbiPins;
    struct SigningAbi {
        QString contract;
        QString digest;
        QJsonObject shape;
    };
    QVector<SigningAbi> signingAbis;
    // The first of signingAbis not yet checked on this run.
    int abisChecked = 0;
    // Set while the job waits for the user's answer about a changed ABI.
    bool waitingOnAbi = false;
    QString abiChange;

    QString level;
    QString pushTitle;
    QJsonObject info;
    TypeChainId chain;
    SignedTransaction transaction;
    // The keys get_required_keys named, read and checked once.
    QStringList requiredKeys;
    AuthorityTrace authorities;
    // The id of the transaction as signed, which the node must name back.
    QString signedId;
    bool dry = false;
    TransactionTrace lastTrace;

    NodeAddress historyApi;
    int lookUpIntervalMs = 1000;
    // The node's head block time at get_info, and since when it holds.
    QDateTime infoHead;
    QElapsedTimer sinceInfo;
    // The node's own head block time from the last look-up that named one.
    QDateTime lookedUpHead;
    // Set while a lost push is looked up: what was met, and where from.
    QString lostWords;
    bool viaHistory = false;
    bool findingOut = false;
    QString lastWhy;
    QTimer nextLookUp;
};
