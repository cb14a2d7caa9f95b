/*
 * Judges from HTTP statuses and reply bytes what became of a transaction. pushFate reads the reply
 * to the push itself and separates an answer, a refusal as duplicate and a reply lost on the way.
 * readTransactionStatus and readHistoryTransaction read the replies of two lookup services into
 * the same TransactionFinding, which keeps apart a transaction found or not found, a service that
 * is not offered and a reply that settles nothing.
 */
#include "Jobs/TransactionFinding.h"

#include "Jobs/NodeError.h"
#include "Jobs/NodeInfoCheck.h"
#include "Jobs/NodeReply.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

constexpr qint64 duplicateCode = 3040008;

// The ids of 64 hexadecimal digits a refusal names.
bool namesAnotherId(const NodeError& error, const QString& signedId)
{
    // The word boundaries keep a longer run of digits from matching in part.
    static const QRegularExpression id("\\b[0-9a-fA-F]{64}\\b");
    bool namesOne = false;
    QStringList texts = error.details;
    texts << error.what;
    for (const QString& text : texts) {
        auto match = id.globalMatch(text);
        while (match.hasNext()) {
            // One mention of the signed id settles it, whatever other ids the texts hold. A
            // refusal that names no id gives false as well, so pushFate still takes it for a
            // duplicate of this transaction.
            if (match.next().captured().compare(signedId, Qt::CaseInsensitive) == 0)
                return false;
            namesOne = true;
        }
    }
    return namesOne;
}

TransactionFinding unanswered(const QString& why)
{
    TransactionFinding finding;
    finding.why = why;
    return finding;
}

TransactionFinding noAnswer(int status, const QByteArray& reply)
{
    // Goes from the plainest cause to the least: no bytes, then a bad status, and the body only
    // when the status is no problem.
    if (reply.isEmpty())
        return unanswered("no reply");
    const QString bad = statusProblem(status, reply);
    return unanswered(bad.isEmpty() ? QStringLiteral("a reply that is not a JSON object") : bad);
}

TransactionFinding notServed(const QString& why)
{
    TransactionFinding finding;
    finding.kind = TransactionFinding::Kind::NotServed;
    finding.why = why;
    return finding;
}

TransactionFinding inBlock(qint64 block, bool irreversible)
{
    TransactionFinding finding;
    finding.kind = irreversible ? TransactionFinding::Kind::Irreversible : TransactionFinding::Kind::InBlock;
    finding.block = block;
    return finding;
}

} // namespace

PushFate pushFate(int status, const QByteArray& reply, bool sent, bool whole, const QString& signedId)
{
    const QJsonDocument document = QJsonDocument::fromJson(reply);
    // A JSON object counts as an answer whatever the status and the other flags say, so it is
    // looked at before them.
    if (document.isObject()) {
        NodeError error;
        if (NodeError::read(reply, &error) && error.code == duplicateCode && !namesAnotherId(error, signedId))
            return PushFate::Duplicate;
        return PushFate::Answered;
    }
    // What was never sent cannot have reached a node, so nothing is in doubt.
    if (!sent)
        return PushFate::Answered;
    // Both statuses come from a gateway, and the node behind it may have taken the transaction all
    // the same. A 2xx status without a JSON object leaves the same doubt. So a 504 with an HTML
    // page is Lost, while a whole 500 with plain text is Answered.
    const bool gateway = status == 502 || status == 504;
    const bool cutShort = status >= 200 && status < 300;
    return status == 0 || !whole || gateway || cutShort ? PushFate::Lost : PushFate::Answered;
}

TransactionFinding readTransactionStatus(int status, const QByteArray& reply)
{
    NodeError error;
    // Read before the status, so that the node's own explanation is preferred to the general words
    // for a 404.
    if (NodeError::read(reply, &error)) {
        JobKnowledge known;
        known.endpoint = "get_transaction_status";
        return notServed(explainNodeError(error, known));
    }
    if (status == 404)
        return notServed("the node has no get_transaction_status endpoint");
    const QJsonDocument document = QJsonDocument::fromJson(reply);
    if (status < 200 || status >= 300 || !document.isObject())
        return noAnswer(status, reply);
    const QJsonObject object = document.object();
    const QString state = object.value("state").toString();
    // Also the case when state is missing or is not a string.
    if (state.isEmpty())
        return unanswered("a reply that names no state");
    const qint64 block = object.value("block_number").toVariant().toLongLong();
    TransactionFinding finding;
    // Every state other than these two counts as not in a block.
    if (state == "IN_BLOCK" || state == "IRREVERSIBLE")
        finding = inBlock(block, state == "IRREVERSIBLE");
    else
        finding.kind = TransactionFinding::Kind::NotInBlock;
    // Set last, because inBlock returns a new finding that would replace it.
    finding.headTime = nodeTime(object.value("head_timestamp").toString());
    return finding;
}

TransactionFinding readHistoryTransaction(int status, const QByteArray& reply)
{
    const QJsonObject object = QJsonDocument::fromJson(reply).object();
    const QString message = object.value("message").toString() + " " + object.value("error").toString();
    // Must come before the test for "not found" below, which a missing route would pass too and so
    // be read as a missing transaction.
    if (message.contains("Route") && message.contains("not found"))
        return notServed("the history API has no " + QStringLiteral("/v2/history/get_transaction"));
    const QJsonArray actions = object.value("actions").toArray();
    if (status >= 200 && status < 300 && object.value("executed").toBool() && !actions.isEmpty()) {
        const qint64 block = actions.first().toObject().value("block_num").toVariant().toLongLong();
        const qint64 lib = object.value("lib").toVariant().toLongLong();
        // Irreversible once lib has reached the block: block 100 is so with lib 120 but not with
        // lib 90. A block_num that is missing reads as 0 and never counts as irreversible.
        return inBlock(block, block > 0 && lib >= block);
    }
    // "not found" is an answer under any status; otherwise it takes a 2xx status and an object
    // with members.
    const bool answered = (status >= 200 && status < 300 && !object.isEmpty()) || message.contains("not found");
    // A 404 without a filled JSON object speaks for a missing endpoint, not a missing transaction.
    if (!answered)
        return status == 404 && object.isEmpty() ? notServed("the history API has no get_transaction")
                                                 : noAnswer(status, reply);
    TransactionFinding finding;
    finding.kind = TransactionFinding::Kind::NotInBlock;
    return finding;
}
