// What a signing job does in place of signing and pushing when the user
// only wants to know whether the transaction would pass.

#include "Jobs/SigningJob.h"

#include "Chain/PackedTransaction.h"
#include "Jobs/NodeInfoCheck.h"
#include "Jobs/NodeReply.h"
#include "Jobs/TransactionSteps.h"
#include "Protocol/EndpointPaths.h"

#include <QJsonDocument>

namespace {

// Passed to send and fail as the stage, and it must stay equal to the text that
// SigningJob::knowledge compares with to choose dryRunKnowledge.
const QString dryRunStage = QStringLiteral("compute_transaction");

QString actionsWords(int count)
{
    return count == 1 ? QStringLiteral("1 action ran") : QString("%1 actions ran").arg(count);
}

} // namespace

// Takes the same first step as signAndPush, get_info, but its callback skips the chain id
// question, the ABI pins and the keys. Keys and id of an earlier run are cleared so that they
// cannot be taken for this one's.
void SigningJob::dryRun(const QString& authorization)
{
    level = authorization;
    dry = true;
    requiredKeys.clear();
    signedId.clear();
    sendGetInfo(sectionOf(SigningStage::GetInfo), [this](const QJsonObject& reply) { dryRunInfoReturned(reply); });
}

// Nothing is signed, so the chain id is not held to the one signed for
// before; a head block that cannot be built on still ends the run.
void SigningJob::dryRunInfoReturned(const QJsonObject& reply)
{
    const QString problem = nodeInfoProblem(reply, QDateTime::currentDateTimeUtc());
    if (!problem.isEmpty()) {
        fail("get_info", shortReason(problem));
        return;
    }
    info = reply;
    // An unreadable chain id falls back to a default value here, where the signing path would
    // fail, because no signature depends on it.
    const std::optional<TypeChainId> chainId = TypeChainId::fromHex(reply.value("chain_id").toString().toStdString());
    chain = chainId ? *chainId : TypeChainId();
    transaction = transactionFor(info);
    // The id is computed locally although nothing is signed, so that computed can tell whether the
    // node ran this very transaction.
    signedId = transactionId(transaction);
    const QJsonObject body {{"transaction", PackedTransaction(transaction, "none").toJson()}};
    send(
        sectionOf(SigningStage::PushTransaction),
        QString("compute_transaction (dry run), transaction id %1").arg(signedId),
        QJsonDocument(body).toJson(QJsonDocument::Indented), &HttpClient::compute_transaction,
        [this](const QJsonObject& computedReply) { computed(computedReply); }, dryRunStage);
}

void SigningJob::computed(const QJsonObject& reply)
{
    // The lookup offers only ABIs already in the cache and sends no request of its own.
    const TransactionTrace read =
        TransactionTrace::read(reply, [this](const QString& account) { return abiAtHand(account); });
    if (!read.ok) {
        fail(dryRunStage, shortReason("The node's reply cannot be read: " + read.problem));
        return;
    }
    // The id is compared before the exception is looked at, since the failure of another
    // transaction would say nothing of this one. Hexadecimal digits may come in either case.
    if (read.id.compare(signedId, Qt::CaseInsensitive) != 0) {
        fail(dryRunStage,
            QString("The node ran transaction %1, not %2 as sent, so its answer says nothing of this one.")
                .arg(read.id.isEmpty() ? QStringLiteral("without an id") : read.id, signedId));
        return;
    }
    if (!read.except.isEmpty()) {
        fail(dryRunStage, shortReason("The transaction would fail: " + read.except));
        return;
    }
    // Kept only for a run that passed; the failures above return before it.
    lastTrace = read;
    finish(JobResult::success(
        QString("Dry run: the transaction would pass, using %1; %2. Nothing was signed or sent for inclusion.")
            .arg(read.usageWords(), actionsWords(read.actionCount()))));
}

// A node from before compute_transaction answers 404, in the node's shape
// or as a bare HTTP error.
bool SigningJob::dryRunUnserved(int status, const QByteArray& reply)
{
    NodeError error;
    const bool nodeShaped = NodeError::read(reply, &error);
    // A plain 404 status is enough. With another status, the body must itself be a node error with
    // code 404 and name an unknown endpoint.
    if (status != 404 && !(nodeShaped && error.httpStatus == 404 && error.details.contains("Unknown Endpoint")))
        return false;
    fail(dryRunStage,
        QString("This node does not serve %1, so it cannot run the transaction without keeping it. Nothing was "
                "signed or sent; SEND pushes it for real.")
            .arg(Endpoint::computeTransaction));
    // True means that the job has been failed here with its own message; false leaves the reply to
    // the caller.
    return true;
}

JobKnowledge SigningJob::dryRunKnowledge() const
{
    // The key list is empty because a dry run asks for none.
    JobKnowledge known = pushKnowledge(transaction, info, {}, chain, level);
    known.endpoint = dryRunStage;
    return known;
}

const Abi* SigningJob::abiAtHand(const QString& account)
{
    // The pointer leads into the cache entry rather than to a copy, and is null when no ABI of the
    // account is kept for this node.
    const AbiCache::Entry* entry = abiCache().find(node(), account);
    return entry ? &entry->abi : nullptr;
}
