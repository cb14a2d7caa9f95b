#pragma once

#include "Jobs/AbiCache.h"
#include "Jobs/JobResult.h"
#include "Jobs/NodeError.h"
#include "Jobs/OffThread.h"
#include "Protocol/HttpClient.h"

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <functional>

class Abi;

// The one owner of requests to the node: a job sends one request at a time
// through its client, by POST or GET, and the reply goes to the handler of
// that request alone. A shown request and its reply are reported with their
// section number; the job ends with exactly one finished(). The first shown
// stage whose reply is missing, unreadable, an error or not 2xx ends the job
// there: no later stage runs. Queries that take an error reply as an answer
// read the raw reply instead.
class NodeJob : public QObject {
    Q_OBJECT

public:
    explicit NodeJob(QObject* parent = nullptr);
    ~NodeJob() override;

    bool isRunning() const { return running; }
    // The stage whose reply the job waits for, or last waited for.
    QString stage() const { return currentStage; }
    // What the job has met that the user should know while it runs, beside
    // its stage; empty for most of a run.
    QString notice() const { return currentNotice; }
    // Ends a running job at once: the pending request is dropped, and
    // finished() says it was cancelled at its stage.
    void cancel();

    // For the requests sent from now on; the pages hand down the settings'
    // deadline and size cap, tests shorten them.
    void setLimits(const RequestLimits& given) { client.setLimits(given); }
    const RequestLimits& limits() const { return client.requestLimits(); }
    void setTransferTimeout(int ms) { client.setTransferTimeout(ms); }

    // The ABIs this job reads and keeps; a job has its own until it is
    // handed one shared with the other jobs of the window.
    void setAbiCache(AbiCache* shared) { abis = shared ? shared : &ownAbis; }
    AbiCache& abiCache() { return *abis; }

signals:
    void started();
    // The job waits for the reply of this stage now.
    void stageEntered(const QString& stage);
    void requestSent(int section, const QString& title, const QByteArray& body);
    void replyReceived(int section, const QByteArray& reply);
    void finished(const JobResult& result);

protected:
    using Call = void (HttpClient::*)(const QString& body);
    using Handler = std::function<void(const QJsonObject& reply)>;
    // status 0: no HTTP reply came; lastFailure() says why.
    using RawHandler = std::function<void(int status, const QByteArray& data)>;

    // Starts a run against the node; a request still pending is dropped
    // with its handler and any reply still being read.
    void begin(const NodeAddress& node);
    // A shown stage: the request in its section, the reply read by the
    // rules above. The stage is named by its title, unless a stage name is
    // given.
    void send(int section, const QString& title, const QByteArray& body, Call call, Handler handler,
        const QString& stage = QString());
    // get_info as a shown stage.
    void sendGetInfo(int section, Handler handler);
    // Requests that are not shown and whose reply the handler judges.
    void post(const QString& url, const QByteArray& body, const QString& stage, RawHandler handler);
    void get(const QString& url, const HttpClient::Query& query, const QString& stage, RawHandler handler);
    // get_info, not shown, at the stage "get_info".
    void askInfo(RawHandler handler);
    // A large reply is read here, off the GUI thread; deliver runs on it
    // again, unless the job ended or began again meanwhile. A cancel or a new
    // start asks the work to stop through its token.
    template<typename Result>
    void readOffThread(std::function<Result(const StopToken& stop)> work, std::function<void(Result)> deliver);
    // The account's ABI, kept or from get_abi; an account without a contract
    // or an ABI that does not load ends the job.
    void fetchAbi(int section, const QString& account, std::function<void(const Abi& abi)> handler);
    void finish(const JobResult& result);
    void fail(const QString& stage, const QString& reason);
    // Why the last reply brought no body, for a reason; empty when it did.
    QString lastFailure() const { return client.lastFailure(); }
    const NodeAddress& node() const { return address; }
    // Whether the last request went out whole, and its reply came in whole.
    bool lastRequestSent() const { return client.lastRequestSent(); }
    bool lastReplyWhole() const { return client.lastReplyWhole(); }
    void setNotice(const QString& text) { currentNotice = text; }

    // Called when a shown stage's reply would end the job, before anything
    // else: true when the job takes it and goes on its own way.
    virtual bool takeFailedReply(const QString& stage, int status, const QByteArray& reply);

    // Called when a stage's reply ends the job, before finished().
    virtual void stageFailed(const QString& stage, const QByteArray& reply);
    // What the job knows that explains the node's refusal at the stage.
    virtual JobKnowledge knowledge(const QString& stage) const;
    // Added to the reason of a failure at the stage: what the job has kept
    // safe that the user should know of.
    virtual QString failureNote(const QString& stage) const;
    // What finished() says when the user cancels.
    virtual QString cancellationReason() const;
    // Called when the job is cancelled or begins again: a job drops what
    // it was waiting for besides the reply.
    virtual void dropped();

private:
    void replied(const QByteArray& data, int status);
    bool sendsNothing(const QString& stage);
    void awaitRaw(const QString& stage, RawHandler handler);
    void expect(int section, const QString& title, const QByteArray& body, const QString& name, Handler handler);
    QString refusal(const QString& stage, const QByteArray& reply, const QString& unexplained) const;
    QString unreadable(const QByteArray& reply, const QString& reason) const;

    // Declared before the client: a reader still running is waited for only
    // once no reply can start another.
    OffThread reader;
    HttpClient client;
    NodeAddress address;
    // Why nothing may be sent to the address of this run; empty when all may.
    QString addressProblem;
    AbiCache ownAbis;
    AbiCache* abis = &ownAbis;
    RawHandler pending;
    QString currentStage;
    QString currentNotice;
    // Counts runs: an answer queued by an earlier run finds it changed and
    // is dropped.
    quint64 runs = 0;
    bool running = false;
};

template<typename Result>
void NodeJob::readOffThread(std::function<Result(const StopToken& stop)> work, std::function<void(Result)> deliver)
{
    reader.run<Result>(std::move(work), [this, deliver = std::move(deliver)](Result result) {
        if (running)
            deliver(std::move(result));
    });
}
