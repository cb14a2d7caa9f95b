/*
 * Runs a job's requests one at a time through a single HttpClient. begin() sets the address and
 * must come before any request; each request then passes the address check, leaves its handler in
 * pending and goes out, and replied() hands the reply to that handler. Shown requests go through
 * expect(), which reports both sides and judges the reply before the derived job sees its object.
 * The run counter and the running flag, shared by begin(), cancel() and the queued answers, keep
 * leftovers of one run out of the next.
 */
#include "Jobs/NodeJob.h"

#include "Chain/Abi.h"
#include "Jobs/NodeReply.h"
#include "Protocol/EndpointPaths.h"

#include <QJsonDocument>

NodeJob::NodeJob(QObject* parent)
    : QObject(parent)
{
    connect(&client, &HttpClient::responseData, this, &NodeJob::replied);
}

// The client outlives the stages of the derived job: a reply that finishes
// while it closes must reach none of them.
NodeJob::~NodeJob()
{
    client.disconnect(this);
}

void NodeJob::begin(const NodeAddress& node)
{
    client.abort();
    pending = nullptr;
    reader.drop();
    // Raised before dropped() is called, so whatever an earlier run has queued is already stale by
    // then.
    ++runs;
    dropped();
    running = true;
    currentStage.clear();
    currentNotice.clear();
    address = node;
    addressProblem = node.problem();
    client.setNode(node);
    emit started();
}

void NodeJob::replied(const QByteArray& data, int status)
{
    // With no handler waiting, the reply belongs to a request that was given up, and is ignored.
    if (!pending)
        return;
    // Taken out before the call because the handler may send the next request, which stores its
    // own handler in pending; clearing it afterwards would lose that one.
    const RawHandler handler = std::move(pending);
    pending = nullptr;
    handler(status, data);
}

void NodeJob::awaitRaw(const QString& stage, RawHandler handler)
{
    currentStage = stage;
    pending = std::move(handler);
    emit stageEntered(stage);
}

// Nothing goes to an address without a host or a port: the job fails at
// the stage instead, once start() has returned, as a reply would.
bool NodeJob::sendsNothing(const QString& stage)
{
    if (addressProblem.isEmpty())
        return false;
    currentStage = stage;
    pending = nullptr;
    QMetaObject::invokeMethod(
        this,
        [this, stage, run = runs] {
            if (run == runs && running)
                fail(stage, "Nothing was sent: " + addressProblem);
        },
        Qt::QueuedConnection);
    return true;
}

// The handler gets any status and body as they came, so it must judge errors itself: neither
// takeFailedReply() nor stageFailed() is called on this path.
void NodeJob::post(const QString& url, const QByteArray& body, const QString& stage, RawHandler handler)
{
    if (sendsNothing(stage))
        return;
    awaitRaw(stage, std::move(handler));
    client.MakeRequest(url, jsonContentType, QString::fromUtf8(body));
}

void NodeJob::get(const QString& url, const HttpClient::Query& query, const QString& stage, RawHandler handler)
{
    if (sendsNothing(stage))
        return;
    awaitRaw(stage, std::move(handler));
    client.MakeGetRequest(url, query);
}

void NodeJob::askInfo(RawHandler handler)
{
    if (sendsNothing("get_info"))
        return;
    awaitRaw("get_info", std::move(handler));
    client.get_info();
}

void NodeJob::send(
    int section, const QString& title, const QByteArray& body, Call call, Handler handler, const QString& stage)
{
    if (sendsNothing(stage.isEmpty() ? title : stage))
        return;
    // The handler must be in place before the call on the next line sends the request, or a reply
    // could find none.
    expect(section, title, body, stage.isEmpty() ? title : stage, std::move(handler));
    (client.*call)(QString::fromUtf8(body));
}

void NodeJob::sendGetInfo(int section, Handler handler)
{
    if (sendsNothing("get_info"))
        return;
    expect(section, "get_info", QByteArray(), "get_info", std::move(handler));
    client.get_info();
}

void NodeJob::expect(int section, const QString& title, const QByteArray& body, const QString& name, Handler handler)
{
    emit requestSent(section, title, body);
    awaitRaw(name, [this, section, name, handler](int status, const QByteArray& data) {
        emit replyReceived(section, data);
        const NodeReply reply = readNodeReply(data, status);
        if (!reply.ok) {
            if (takeFailedReply(name, status, data))
                return;
            // Comes before fail(), which asks failureNote(): a job can keep something from the
            // reply here and add it to the reason there.
            stageFailed(name, data);
            // The best reason wins: the explained node error, else the client's own account of an
            // empty reply, else the reason readNodeReply() gave.
            fail(name, refusal(name, data, unreadable(data, reply.reason)));
            return;
        }
        // From here the derived job has control: it must send another request or finish, or the
        // run stays open.
        handler(reply.object);
    });
}

void NodeJob::fetchAbi(int section, const QString& account, std::function<void(const Abi&)> handler)
{
    const QByteArray body = QJsonDocument(QJsonObject {{"account_name", account}}).toJson(QJsonDocument::Indented);
    // The entry is copied because the cache may be shared with other jobs and change before the
    // queued answer runs.
    if (const AbiCache::Entry* kept = abis->find(address, account)) {
        // Answered as a reply would be, after start() has returned.
        const AbiCache::Entry entry = *kept;
        // Set directly rather than through awaitRaw(): nothing is sent, so a handler in pending
        // would wait for a reply that does not come.
        currentStage = "get_abi";
        emit stageEntered(currentStage);
        QMetaObject::invokeMethod(
            this,
            [this, section, body, entry, handler, run = runs] {
                if (run != runs || !running)
                    return;
                emit requestSent(section, "get_abi (kept)", body);
                emit replyReceived(section, entry.reply);
                handler(entry.abi);
            },
            Qt::QueuedConnection);
        return;
    }
    send(section, "get_abi", body, &HttpClient::get_abi, [this, account, handler](const QJsonObject& reply) {
        if (!reply.value("abi").isObject()) {
            fail("get_abi", shortReason(QString("account %1 has no contract").arg(account)));
            return;
        }
        const AbiLoad load = Abi::fromJson(reply.value("abi").toObject());
        if (!load.ok) {
            fail("get_abi", shortReason(QString("The ABI of %1 cannot be used: %2").arg(account, load.error)));
            return;
        }
        // Stored only once it has loaded, so an ABI that cannot be used is asked for again next
        // time.
        abis->store(address, account, {load.abi, QJsonDocument(reply).toJson(QJsonDocument::Compact)});
        handler(load.abi);
    });
}

void NodeJob::stageFailed(const QString&, const QByteArray&) { }

bool NodeJob::takeFailedReply(const QString&, int, const QByteArray&)
{
    return false;
}

JobKnowledge NodeJob::knowledge(const QString& stage) const
{
    // The stage name serves as the endpoint, and the explanations compare it with names such as
    // "get_required_keys".
    JobKnowledge known;
    known.endpoint = stage;
    return known;
}

// An error reply in the node's shape is explained; anything else (no reply,
// a bare HTTP error, one that is not JSON) keeps the plain reason.
QString NodeJob::refusal(const QString& stage, const QByteArray& reply, const QString& unexplained) const
{
    NodeError error;
    if (!NodeError::read(reply, &error))
        return unexplained;
    return shortReason("The node refused: " + explainNodeError(error, knowledge(stage)));
}

// An empty reply says what the client met: the address it could not reach,
// that it timed out, or the limit it reached.
QString NodeJob::unreadable(const QByteArray& reply, const QString& reason) const
{
    if (!reply.isEmpty() || client.lastFailure().isEmpty())
        return reason;
    return shortReason("No reply: " + client.lastFailure() + ".");
}

void NodeJob::cancel()
{
    // Without this, a cancel after the end would emit a second finished() for the same run.
    if (!running)
        return;
    // Told from what the job was doing, before it drops that.
    const QString note = failureNote(currentStage);
    QString reason = cancellationReason();
    if (!note.isEmpty())
        reason += " " + note;
    client.abort();
    pending = nullptr;
    reader.drop();
    ++runs;
    dropped();
    running = false;
    emit finished(JobResult::cancellation(currentStage, reason));
}

QString NodeJob::cancellationReason() const
{
    return "Cancelled; a request already sent may still take effect at the node.";
}

void NodeJob::dropped() { }

QString NodeJob::failureNote(const QString&) const
{
    return QString();
}

void NodeJob::fail(const QString& stage, const QString& reason)
{
    const QString note = failureNote(stage);
    finish(JobResult::failure(stage, note.isEmpty() ? reason : reason + " " + note));
}

void NodeJob::finish(const JobResult& result)
{
    // State is cleared before the signal, since a slot may begin the next run from it. The counter
    // stays as it is: an answer still queued finds running false, or a new number once another run
    // has begun.
    running = false;
    pending = nullptr;
    emit finished(result);
}
