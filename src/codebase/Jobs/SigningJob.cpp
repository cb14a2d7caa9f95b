#include "Jobs/SigningJob.h"

#include "Jobs/NodeInfoCheck.h"
#include "Jobs/NodeReply.h"
#include "Jobs/TransactionSteps.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QMetaMethod>

namespace {

const QString pushStage = QStringLiteral("push_transaction");

} // namespace

SigningJob::SigningJob(const KeySigner& signer, QObject* parent)
    : NodeJob(parent)
    , signer(signer)
{
}

void SigningJob::dropped()
{
    proceedOnNewChain = nullptr;
}

void SigningJob::signAndPush(const QString& authorization, const QString& title)
{
    level = authorization;
    pushTitle = title;
    requiredKeys.clear();
    signedId.clear();
    sendGetInfo(sectionOf(SigningStage::GetInfo), [this](const QJsonObject& reply) { infoReturned(reply); });
}

// The chain id is what signatures are made over: a reply without 64
// hexadecimal digits there, or with a head block that cannot be built on,
// ends the job.
void SigningJob::infoReturned(const QJsonObject& reply)
{
    const QString text = reply.value("chain_id").toString();
    const std::optional<TypeChainId> chainId = TypeChainId::fromHex(text.toStdString());
    if (!chainId) {
        fail("get_info", shortReason(QString("The node's chain_id is not 64 hexadecimal digits: \"%1\".").arg(text)));
        return;
    }
    const QString problem = nodeInfoProblem(reply, QDateTime::currentDateTimeUtc());
    if (!problem.isEmpty()) {
        fail("get_info", shortReason(problem));
        return;
    }
    const TypeChainId now = *chainId;
    const std::optional<TypeChainId> before = chainIds->known(node());
    if (before && before->toHex() != now.toHex()) {
        askAboutChainId(*before, now, [this, reply, now] { onChain(reply, now); });
        return;
    }
    chainIds->remember(node(), now);
    onChain(reply, now);
}

void SigningJob::askAboutChainId(const TypeChainId& before, const TypeChainId& now, std::function<void()> proceed)
{
    const QString was = QString::fromStdString(before.toHex());
    const QString is = QString::fromStdString(now.toHex());
    chainChange = QString("The node at %1 now names chain id %2, not %3 as before: another chain, or a node that "
                          "lies. Nothing was signed.")
                      .arg(node().url(QString()), is, was);
    if (!isSignalConnected(QMetaMethod::fromSignal(&SigningJob::chainIdChanged))) {
        fail("get_info", chainChange);
        return;
    }
    newChainId = now;
    proceedOnNewChain = std::move(proceed);
    emit chainIdChanged(was, is);
}

void SigningJob::answerChainIdChange(bool signForNew)
{
    if (!proceedOnNewChain)
        return;
    const std::function<void()> proceed = std::move(proceedOnNewChain);
    proceedOnNewChain = nullptr;
    if (!signForNew) {
        fail("get_info", chainChange);
        return;
    }
    chainIds->remember(node(), newChainId);
    proceed();
}

void SigningJob::onChain(const QJsonObject& reply, const TypeChainId& chainId)
{
    info = reply;
    chain = chainId;
    transaction = transactionFor(info);
    send(sectionOf(SigningStage::GetRequiredKeys), "get_required_keys", requiredKeysBody(signer, transaction),
        &HttpClient::get_required_keys, [this](const QJsonObject& keys) { requiredKeysReturned(keys); });
}

// Every key the node named as required must be held by an unlocked wallet
// and listed in an authority the transaction declares: a node that lies
// could otherwise collect a signature by an unrelated key of the wallet.
void SigningJob::requiredKeysReturned(const QJsonObject& reply)
{
    QString reason;
    const QStringList keys = namedRequiredKeys(reply, &reason);
    if (keys.isEmpty()) {
        fail("signing", reason);
        return;
    }
    const QString notHeld = keysNotHeld(signer, keys);
    if (!notHeld.isEmpty()) {
        fail("signing", notHeld);
        return;
    }
    requiredKeys = keys;
    authorities = AuthorityTrace(declaredLevels(transaction), keys);
    readNextAccount();
}

void SigningJob::readNextAccount()
{
    const QString account = authorities.nextAccount();
    if (account.isEmpty()) {
        const QString refusal = authorities.refusal();
        if (refusal.isEmpty())
            signEach();
        else
            fail("signing", shortReason(refusal));
        return;
    }
    const QByteArray body = QJsonDocument(QJsonObject {{"account_name", account}}).toJson(QJsonDocument::Indented);
    send(sectionOf(SigningStage::GetAccount), "get_account", body, &HttpClient::get_account,
        [this, account](const QJsonObject& reply) {
            authorities.addAccount(account, reply);
            readNextAccount();
        });
}

void SigningJob::signEach()
{
    const SignedBody signedBody = signWithKeys(signer, transaction, requiredKeys, chain);
    if (!signedBody.ok) {
        fail("signing", signedBody.reason);
        return;
    }
    signedId = transactionId(transaction);
    if (!readyToPush())
        return;
    send(
        sectionOf(SigningStage::PushTransaction), pushTitle, signedBody.body, &HttpClient::push_transaction,
        [this](const QJsonObject& reply) { pushReturned(reply); }, pushStage);
}

// A node, or a proxy before it, that answers 2xx without the id of what was
// signed has not shown that it took this transaction.
void SigningJob::pushReturned(const QJsonObject& reply)
{
    const QJsonValue id = reply.value("transaction_id");
    if (id.toString().compare(signedId, Qt::CaseInsensitive) != 0 || signedId.isEmpty()) {
        const QString named = id.isString() ? QString("names transaction_id %1").arg(id.toString())
                                            : QStringLiteral("names no transaction_id");
        fail(pushStage,
            shortReason(
                QString("The node's reply %1, not %2 as signed, so the push is not known to have "
                        "succeeded: %3")
                    .arg(named, signedId, QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact)))));
        return;
    }
    pushAccepted();
}

bool SigningJob::readyToPush()
{
    return true;
}

void SigningJob::pushAccepted()
{
    finish(JobResult::success());
}

JobKnowledge SigningJob::knowledge(const QString& stage) const
{
    if (stage != pushStage)
        return NodeJob::knowledge(stage);
    JobKnowledge known = pushKnowledge(transaction, info, requiredKeys, chain, level);
    // With several authorizations the node does not say which one it found
    // unsatisfied, so no single authority is named.
    const QStringList declared = declaredLevels(transaction);
    if (declared.size() != 1)
        return known;
    const PermissionAuthority authority = authorities.authority(declared.first());
    known.authorityKeys = authority.keyEntries;
    known.authorityAccounts = authority.accountEntries;
    known.authorityThreshold = authority.threshold;
    return known;
}
