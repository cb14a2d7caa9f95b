/*
 * Runs a job as a chain of requests over one client. A derived job calls begin(), then send() or
 * one of the ready-made stages; await() ties the coming reply to that stage's handler, and the
 * handler starts the next stage. A bad reply goes through fail() to finish(), while cancel() cuts
 * in from outside and emits finished() itself. The chain id question and the account reads pause
 * the chain by keeping what comes next as a function, run once the answer or the last account is
 * in.
 */
#include "Jobs/NodeJob.h"

#include "Chain/Abi.h"
#include "Jobs/NodeInfoCheck.h"
#include "Jobs/NodeReply.h"
#include "Jobs/TransactionSteps.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QMetaMethod>

NodeJob::NodeJob(QObject* parent)
    : QObject(parent)
{
}

NodeJob::~NodeJob()
{
    disconnect(pendingReply);
}

void NodeJob::begin(const NodeAddress& node)
{
    running = true;
    currentStage.clear();
    address = node;
    client.setNode(node);
    emit started();
}

void NodeJob::send(
    int section, const QString& title, const QByteArray& body, Call call, Handler handler, const QString& stage)
{
    emit requestSent(section, title, body);
    // Listening begins before the call goes out, so a result reported from inside the call still
    // finds its handler.
    await(section, stage.isEmpty() ? title : stage, std::move(handler));
    (client.*call)(QString::fromUtf8(body));
}

void NodeJob::sendGetInfo(int section, std::function<void(const QJsonObject&, const TypeChainId&)> handler)
{
    emit requestSent(section, "get_info", QByteArray());
    // The reply is tested before its chain id is compared: a malformed id or an unfit head block
    // ends the job without a question to the user and without changing what is remembered for the
    // address.
    await(section, "get_info", [this, handler](const QJsonObject& info) {
        const QString text = info.value("chain_id").toString();
        const std::optional<TypeChainId> chainId = TypeChainId::fromHex(text.toStdString());
        if (!chainId) {
            fail("get_info",
                shortReason(QString("The node's chain_id is not 64 hexadecimal digits: \"%1\".").arg(text)));
            return;
        }
        const QString problem = nodeInfoProblem(info, QDateTime::currentDateTimeUtc());
        if (!problem.isEmpty()) {
            fail("get_info", shortReason(problem));
            return;
        }
        const TypeChainId now = *chainId;
        const std::optional<TypeChainId> before = chainIds->known(address);
        // A changed id is not remembered here. It replaces the old one only in
        // answerChainIdChange(), after a yes, so a refused change is asked about again on the next
        // run.
        if (before && before->toHex() != now.toHex()) {
            askAboutChainId(*before, now, [handler, info, now] { handler(info, now); });
            return;
        }
        chainIds->remember(address, now);
        handler(info, now);
    });
    client.get_info();
}

void NodeJob::askAboutChainId(const TypeChainId& before, const TypeChainId& now, std::function<void()> proceed)
{
    const QString was = QString::fromStdString(before.toHex());
    const QString is = QString::fromStdString(now.toHex());
    chainChange = QString("The node at %1 now names chain id %2, not %3 as before: another chain, or a node that "
                          "lies. Nothing was signed.")
                      .arg(address.url(QString()), is, was);
    // With no slot connected nobody could answer, and the job would stay running until cancelled.
    if (!isSignalConnected(QMetaMethod::fromSignal(&NodeJob::chainIdChanged))) {
        fail("get_info", chainChange);
        return;
    }
    // Both are set before the signal, because a slot may call answerChainIdChange() while the
    // signal is still being emitted.
    newChainId = now;
    proceedOnNewChain = std::move(proceed);
    emit chainIdChanged(was, is);
}

void NodeJob::answerChainIdChange(bool signForNew)
{
    // Ignores an answer that comes twice, after cancel(), or when nothing was asked.
    if (!proceedOnNewChain)
        return;
    // The continuation is moved out and the member cleared before anything runs, so that a later
    // question raised from within it is not wiped out on return.
    const std::function<void()> proceed = std::move(proceedOnNewChain);
    proceedOnNewChain = nullptr;
    if (!signForNew) {
        fail("get_info", chainChange);
        return;
    }
    chainIds->remember(address, newChainId);
    proceed();
}

void NodeJob::fetchAbi(int section, const QString& account, std::function<void(const Abi&)> handler)
{
    const QByteArray body = QJsonDocument(QJsonObject {{"account_name", account}}).toJson(QJsonDocument::Indented);
    // A kept ABI is copied, since the cache may drop or replace its entry before the queued call
    // runs. The stage is set by hand because no await() does it on this path, and cancel() reports
    // that stage.
    if (const AbiCache::Entry* kept = abis->find(address, account)) {
        // Answered as a reply would be, after start() has returned.
        const AbiCache::Entry entry = *kept;
        currentStage = "get_abi";
        QMetaObject::invokeMethod(
            this,
            [this, section, body, entry, handler, run = cancels] {
                // If the call was queued when cancels was 2 and cancel() made it 3, the call
                // belongs to a dead run. Without this test it could feed its ABI into a run
                // started since.
                if (run != cancels)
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
        // Stored only once it has loaded, so an unusable ABI is never kept. The reply is kept
        // beside it to be shown again when the entry is used.
        abis->store(address, account, {load.abi, QJsonDocument(reply).toJson(QJsonDocument::Compact)});
        handler(load.abi);
    });
}

void NodeJob::await(int section, const QString& stage, Handler handler)
{
    currentStage = stage;
    pendingReply =
        connect(&client, &HttpClient::responseData, this, [this, section, stage, handler](const QByteArray& data) {
            // Every request shares the one responseData signal, so this connection must go before
            // the handler runs. The handler may send the next request, which overwrites
            // pendingReply: disconnecting afterwards would cut off the new stage and leave this
            // one listening.
            disconnect(pendingReply);
            emit replyReceived(section, data);
            const NodeReply reply = readNodeReply(data);
            if (!reply.ok) {
                stageFailed(stage, data);
                // The most telling reason wins: the explained node error, else the client's own
                // failure when the reply is empty, else what readNodeReply() said.
                fail(stage, refusal(stage, data, unreadable(data, reply.reason)));
                return;
            }
            handler(reply.object);
        });
}

void NodeJob::stageFailed(const QString&, const QByteArray&) { }

JobKnowledge NodeJob::knowledge(const QString& stage) const
{
    JobKnowledge known;
    known.endpoint = stage;
    return known;
}

// An error reply in the node's shape is explained; anything else (no reply,
// one that is not JSON) keeps the plain reason.
QString NodeJob::refusal(const QString& stage, const QByteArray& reply, const QString& unexplained) const
{
    NodeError error;
    if (!NodeError::read(reply, &error))
        return unexplained;
    return shortReason("The node refused: " + explainNodeError(error, knowledge(stage)));
}

// An empty reply says what the client met: the address it could not reach,
// or that it timed out.
QString NodeJob::unreadable(const QByteArray& reply, const QString& reason) const
{
    if (!reply.isEmpty() || client.lastFailure().isEmpty())
        return reason;
    return shortReason("No reply: " + client.lastFailure() + ".");
}

void NodeJob::cancel()
{
    if (!running)
        return;
    // Disconnected before the abort, so that nothing the client reports while aborting reaches the
    // stage handler and ends the job a second time.
    disconnect(pendingReply);
    client.abort();
    proceedOnNewChain = nullptr;
    ++cancels;
    const QString note = failureNote(currentStage);
    QString reason = "Cancelled; a request already sent may still take effect at the node.";
    if (!note.isEmpty())
        reason += " " + note;
    // Cleared before the signal, as in finish(), so that a slot on finished() may start the next
    // run at once.
    running = false;
    emit finished(JobResult::cancellation(currentStage, reason));
}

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
    running = false;
    emit finished(result);
}

// Checks what can be settled locally first: the reply must name keys and the wallets must hold
// them before any account is read from the node.
void NodeJob::checkRequiredKeys(
    int section, const QJsonObject& transaction, const QJsonObject& requiredKeysReply, std::function<void()> sign)
{
    QString reason;
    const QStringList keys = namedRequiredKeys(requiredKeysReply, &reason);
    if (keys.isEmpty()) {
        fail("signing", reason);
        return;
    }
    const QString notHeld = keysNotHeld(keys);
    if (!notHeld.isEmpty()) {
        fail("signing", notHeld);
        return;
    }
    // A fresh trace for each check, so authorities read for an earlier transaction cannot vouch
    // for a key in this one.
    authorities = AuthorityTrace(declaredLevels(transaction), keys);
    readNextAccount(section, std::move(sign));
}

// Loops through replies: each get_account is added to the trace, which then names the next account
// to read. An empty name means there is none left, and only then does the trace's verdict decide
// between signing and failing.
void NodeJob::readNextAccount(int section, std::function<void()> sign)
{
    const QString account = authorities.nextAccount();
    if (account.isEmpty()) {
        const QString refusal = authorities.refusal();
        if (refusal.isEmpty())
            sign();
        else
            fail("signing", shortReason(refusal));
        return;
    }
    const QByteArray body = QJsonDocument(QJsonObject {{"account_name", account}}).toJson(QJsonDocument::Indented);
    send(section, "get_account", body, &HttpClient::get_account,
        [this, section, account, sign](const QJsonObject& reply) {
            authorities.addAccount(account, reply);
            readNextAccount(section, sign);
        });
}

// Fills only the three authority fields; whatever the caller has already put in known passes
// through.
JobKnowledge NodeJob::withAuthority(JobKnowledge known, const QString& level) const
{
    const PermissionAuthority authority = authorities.authority(level);
    known.authorityKeys = authority.keyEntries;
    known.authorityAccounts = authority.accountEntries;
    known.authorityThreshold = authority.threshold;
    return known;
}
