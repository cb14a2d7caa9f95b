#pragma once

#include "Chain/TypeChainId.h"
#include "Jobs/AbiCache.h"
#include "Jobs/AuthorityTrace.h"
#include "Jobs/ChainIds.h"
#include "Jobs/JobResult.h"
#include "Jobs/NodeError.h"
#include "Protocol/HttpClient.h"

#include <QByteArray>
#include <QJsonObject>
#include <QMetaObject>
#include <QObject>
#include <QString>

#include <functional>

class Abi;

// A job that talks to the node one request at a time: each stage sends one
// request, and its reply goes to the handler of that stage alone. Every
// request and reply is reported with its section number, and the job ends
// with exactly one finished(). The first stage whose reply is missing,
// unreadable or an error ends the job there: no later stage runs.
class NodeJob : public QObject {
    Q_OBJECT

public:
    explicit NodeJob(QObject* parent = nullptr);
    // The client outlives the stages of the derived job: a reply that
    // finishes while it closes must reach none of them.
    ~NodeJob() override;

    bool isRunning() const { return running; }
    // The stage whose reply the job waits for, or last waited for.
    QString stage() const { return currentStage; }
    // Ends a running job at once: the pending request is dropped, a question
    // about the chain id withdrawn, and finished() says it was cancelled at
    // its stage.
    void cancel();

    // Tests shorten the client's transfer timeout.
    void setTransferTimeout(int ms) { client.setTransferTimeout(ms); }

    // The ABIs this job reads and keeps; a job has its own until it is
    // handed one shared with the other jobs of the window.
    void setAbiCache(AbiCache* shared) { abis = shared ? shared : &ownAbis; }
    AbiCache& abiCache() { return *abis; }

    // The chain ids this job holds nodes to; a job has its own until handed
    // the window's, shared with its other jobs.
    void setChainIds(ChainIds* shared) { chainIds = shared ? shared : &ownChainIds; }
    // The user's answer to chainIdChanged: true goes on and signs for the
    // node's new chain id, false ends the job.
    void answerChainIdChange(bool signForNew);

signals:
    void started();
    void requestSent(int section, const QString& title, const QByteArray& body);
    void replyReceived(int section, const QByteArray& reply);
    void finished(const JobResult& result);
    // The node names another chain id than when a job of this window last
    // read it. The job waits for answerChainIdChange; when nothing is
    // connected here to ask, it ends at get_info.
    void chainIdChanged(const QString& before, const QString& now);

protected:
    using Call = void (HttpClient::*)(const QString& body);
    using Handler = std::function<void(const QJsonObject& reply)>;

    // Starts a run against the node: no request may be pending.
    void begin(const NodeAddress& node);
    // The stage is named by its title, unless a stage name is given.
    void send(int section, const QString& title, const QByteArray& body, Call call, Handler handler,
        const QString& stage = QString());
    // get_info, read for the chain id that signatures are made over; a reply
    // without 64 hexadecimal digits there ends the job.
    void sendGetInfo(int section, std::function<void(const QJsonObject& info, const TypeChainId& chainId)> handler);
    // The account's ABI, kept or from get_abi; an account without a contract
    // or an ABI that does not load ends the job.
    void fetchAbi(int section, const QString& account, std::function<void(const Abi& abi)> handler);
    // Every key the node named as required must be held by an unlocked
    // wallet and listed in an authority the transaction declares, read
    // account by account with get_account in the section: a node that lies
    // could otherwise collect a signature by an unrelated key of the wallet.
    // Then sign runs; otherwise the job ends at "signing".
    void checkRequiredKeys(
        int section, const QJsonObject& transaction, const QJsonObject& requiredKeysReply, std::function<void()> sign);
    // What the job knows, with the permission's authority as the check of
    // the required keys read it.
    JobKnowledge withAuthority(JobKnowledge known, const QString& level) const;
    void finish(const JobResult& result);
    void fail(const QString& stage, const QString& reason);

    // Called when a stage's reply ends the job, before finished().
    virtual void stageFailed(const QString& stage, const QByteArray& reply);
    // What the job knows that explains the node's refusal at the stage.
    virtual JobKnowledge knowledge(const QString& stage) const;
    // Added to the reason of a failure at the stage: what the job has kept
    // safe that the user should know of.
    virtual QString failureNote(const QString& stage) const;

    const NodeAddress& node() const { return address; }

private:
    void readNextAccount(int section, std::function<void()> sign);
    void await(int section, const QString& stage, Handler handler);
    void askAboutChainId(const TypeChainId& before, const TypeChainId& now, std::function<void()> proceed);
    QString refusal(const QString& stage, const QByteArray& reply, const QString& unexplained) const;
    QString unreadable(const QByteArray& reply, const QString& reason) const;

    HttpClient client;
    NodeAddress address;
    AbiCache ownAbis;
    AbiCache* abis = &ownAbis;
    ChainIds ownChainIds;
    ChainIds* chainIds = &ownChainIds;
    // Set while the job waits for the user's answer about a new chain id.
    std::function<void()> proceedOnNewChain;
    TypeChainId newChainId;
    QString chainChange;
    AuthorityTrace authorities;
    QMetaObject::Connection pendingReply;
    QString currentStage;
    // Counts cancellations: an answer queued by a cancelled run finds it
    // changed and is dropped.
    quint64 cancels = 0;
    bool running = false;
};
