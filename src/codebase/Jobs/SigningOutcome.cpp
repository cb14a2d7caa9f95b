// What a signing job does when the reply to its push is lost, or the node
// already holds the transaction: it finds out whether the transaction went in.

#include "Jobs/SigningJob.h"

#include "Jobs/NodeReply.h"
#include "Protocol/EndpointPaths.h"

#include <QJsonDocument>

namespace {

const QString pushStage = QStringLiteral("push_transaction");
const QString statusStage = QStringLiteral("get_transaction_status");
const QString historyStage = QStringLiteral("history get_transaction");

// How long after the expiration, by the node's clock as this machine counts
// it from get_info, a transaction is still looked for: a block that holds
// it may be produced a moment late, and a history service indexes it later.
constexpr qint64 nodeMarginMs = 3000;
constexpr qint64 historyMarginMs = 10000;
// How long, past the expiration, a node that names its head block time is
// waited for to reach it.
constexpr qint64 stalledNodeMarginMs = 30000;

QString source(bool history)
{
    return history ? QStringLiteral("the history API's get_transaction")
                   : QStringLiteral("the node's get_transaction_status");
}

} // namespace

bool SigningJob::takeFailedReply(const QString& stage, int status, const QByteArray& reply)
{
    if (stage == "compute_transaction")
        return dryRunUnserved(status, reply);
    if (stage != pushStage || signedId.isEmpty())
        return false;
    const PushFate fate = pushFate(status, reply, lastRequestSent(), lastReplyWhole(), signedId);
    if (fate == PushFate::Answered)
        return false;
    emit replyReceived(sectionOf(SigningStage::PushTransaction), reply);
    if (fate == PushFate::Duplicate) {
        findOut(QString("The node already has this very transaction, %1: a copy of it reached the node before, so "
                        "it is not refused, and it may have gone in.")
                    .arg(signedId));
        return true;
    }
    const QString failure = lastFailure();
    findOut(QString("The reply to push_transaction was lost (%1): transaction %2 may have gone in.")
                .arg(failure.isEmpty() ? QStringLiteral("it was cut short") : failure, signedId));
    return true;
}

void SigningJob::findOut(const QString& what)
{
    lostWords = what;
    viaHistory = false;
    findingOut = true;
    lookedUpHead = QDateTime();
    lastWhy.clear();
    setNotice(lostWords +
        " Sending again builds a new transaction, which would go in as well. Finding out whether "
        "it went in:");
    lookUp();
}

void SigningJob::lookUp()
{
    const int section = sectionOf(SigningStage::FindingOut);
    const QByteArray body = QJsonDocument(QJsonObject {{"id", signedId}}).toJson(QJsonDocument::Indented);
    if (!viaHistory) {
        emit requestSent(section, statusStage, body);
        post(node().url(Endpoint::getTransactionStatus), body, statusStage,
            [this, section](int status, const QByteArray& data) {
                emit replyReceived(section, data);
                lookedUp(readTransactionStatus(status, data));
            });
        return;
    }
    emit requestSent(section, historyStage, body);
    get(historyApi.url(Endpoint::hyperionV2Transaction), {{"id", signedId}}, historyStage,
        [this, section](int status, const QByteArray& data) {
            emit replyReceived(section, data);
            lookedUp(readHistoryTransaction(status, data));
        });
}

void SigningJob::lookedUp(const TransactionFinding& finding)
{
    using Kind = TransactionFinding::Kind;
    switch (finding.kind) {
    case Kind::InBlock:
    case Kind::Irreversible:
        endFindingOut(finding);
        return;
    case Kind::NotServed:
        if (viaHistory) {
            lastWhy = "neither the node's get_transaction_status nor the history API's get_transaction answers (" +
                finding.why + ")";
            endFindingOut(finding);
            return;
        }
        viaHistory = true;
        lookUp();
        return;
    case Kind::NotInBlock:
        lastWhy.clear();
        if (finding.headTime.isValid())
            lookedUpHead = finding.headTime;
        // A node whose head has not reached the expiration may still put
        // the transaction in a block.
        if (!viaHistory && lookedUpHead.isValid() && lookedUpHead <= transaction.expiry())
            lastWhy = QString("the node's head block time, %1, has not passed the transaction's expiration, %2")
                          .arg(lookedUpHead.toString(Qt::ISODate), transaction.expiry().toString(Qt::ISODate));
        break;
    case Kind::NoAnswer:
        lastWhy = QString("the last look-up in %1 brought %2").arg(source(viaHistory), finding.why);
        break;
    }
    if (pastExpiration(viaHistory)) {
        endFindingOut(finding);
        return;
    }
    nextLookUp.start(lookUpIntervalMs);
}

// The node's clock as this machine counts it from get_info's head block.
QDateTime SigningJob::nodeNow() const
{
    return infoHead.addMSecs(sinceInfo.elapsed());
}

// A node that names its head block time is believed over the count: a
// stalled node may still put the transaction in a block when it goes on.
bool SigningJob::pastExpiration(bool history) const
{
    const QDateTime expiry = transaction.expiry();
    if (!history && lookedUpHead.isValid() && lookedUpHead > expiry)
        return true;
    const qint64 margin = history ? historyMarginMs : lookedUpHead.isValid() ? stalledNodeMarginMs : nodeMarginMs;
    return nodeNow() > expiry.addMSecs(margin);
}

void SigningJob::endFindingOut(const TransactionFinding& last)
{
    using Kind = TransactionFinding::Kind;
    findingOut = false;
    setNotice(QString());
    const bool copy = lostWords.startsWith("The node already has");
    if (last.kind == Kind::InBlock || last.kind == Kind::Irreversible) {
        const QString how = copy ? QStringLiteral("went in once: a copy of it had reached the node before")
                                 : QStringLiteral("went in: its reply was lost");
        pushAccepted(QString("Transaction %1 %2, and %3 finds it in block %4%5.")
                         .arg(signedId, how, source(viaHistory))
                         .arg(last.block)
                         .arg(last.kind == Kind::Irreversible ? ", which is irreversible" : ""));
        return;
    }
    if (lastWhy.isEmpty()) {
        pushMissed();
        fail(pushStage,
            QString("Transaction %1 did not go in: %2 did not find it by its expiration, %3. Sending again builds "
                    "a new transaction.")
                .arg(signedId, source(viaHistory), transaction.expiry().toString(Qt::ISODate)));
        return;
    }
    fail(pushStage,
        shortReason(QString("%1 Whether it went in could not be told: %2. Look it up by its id before sending again.")
                        .arg(lostWords, lastWhy)));
}

QString SigningJob::cancellationReason() const
{
    if (!findingOut)
        return NodeJob::cancellationReason();
    return QString("%1 Cancelled before it was found out whether it went in: look it up by its id before sending "
                   "again.")
        .arg(lostWords);
}
