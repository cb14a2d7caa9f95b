/*
 * Pushes one eosio.msig action and explains a node's refusal of it in words about proposals. start
 * notes the action's name and hands the push to PushJob; when push_transaction fails, stageFailed
 * looks up the meaning of the reply, and failureNote adds it to PushJob's own note. Refusals it
 * does not recognise add nothing.
 */
#include "Jobs/MultisigJob.h"

#include "Jobs/NodeError.h"

#include <QHash>

namespace {

// eosio.msig's texts after "assertion failure with message: ".
QString assertionOf(const QByteArray& reply)
{
    NodeError error;
    if (!NodeError::read(reply, &error))
        return QString();
    // A wrong proposal_hash is caught by the chain's own hash check, not by an assertion in the
    // contract, so its text lacks the prefix searched for below.
    if (error.name == "crypto_api_exception" && error.details.join(' ').contains("hash mismatch"))
        return QStringLiteral("hash mismatch");
    const QString prefix = QStringLiteral("assertion failure with message: ");
    // The first detail with the prefix decides: "assertion failure with message: proposal not
    // found" gives "proposal not found".
    for (const QString& detail : error.details) {
        const int at = detail.indexOf(prefix);
        if (at >= 0)
            return detail.mid(at + prefix.size()).trimmed();
    }
    return QString();
}

} // namespace

QString multisigRefusalMeaning(const QString& action, const QByteArray& reply)
{
    // Keys are matched whole and case-sensitively against the contract's text, so a message worded
    // differently finds no meaning and gives an empty string.
    static const QHash<QString, QString> meanings = {
        {"approval is not on the list of requested approvals",
            "The proposal does not ask for this approval, or it was given already: approve as one of the "
            "approvals it still requests."},
        {"no approval previously granted",
            "This permission has not approved the proposal: there is nothing to take "
            "back."},
        {"proposal with the same name exists",
            "The proposer has a proposal of that name already: choose another name, or cancel that one first."},
        {"proposal not found",
            "There is no such proposal: it may have been executed or cancelled meanwhile. List the proposals "
            "again."},
        {"cannot cancel until expiration",
            "Only the proposer may cancel a proposal before its transaction expires; anyone may after."},
        {"transaction expired", "The proposed transaction has expired: it can no longer be executed, only cancelled."},
        {"too early to execute",
            "The approvals satisfy the proposal only since a moment ago: execute it again "
            "shortly."},
        {"hash mismatch",
            "The proposal's transaction is not the one reviewed: it was replaced meanwhile. List the proposals and "
            "review it again before approving."},
    };
    const QString assertion = assertionOf(reply);
    // Kept out of the table because its meaning depends on the action: for propose it concerns the
    // approvals requested, otherwise those already given.
    if (assertion == "transaction authorization failed") {
        return action == "propose"
            ? "The requested approvals, all given, would not satisfy the authorizations the proposed actions declare: "
              "request the permissions those actions name, or enough of the accounts behind them."
            : "The approvals given do not yet satisfy the authorizations the proposed actions declare: the proposal "
              "needs more approvals before it can be executed.";
    }
    return meanings.value(assertion);
}

JobResult MultisigJob::start(const NodeAddress& node, const PushAction& action)
{
    // Checked before the action's name is set, so that a refused start does not change the name by
    // which the running push's refusal is explained.
    if (isRunning())
        return JobResult::failure("start", "A push is already running.");
    setMsigAction(action.action);
    return PushJob::start({node, {action}});
}

void MultisigJob::stageFailed(const QString& stage, const QByteArray& reply)
{
    PushJob::stageFailed(stage, reply);
    // Cleared for a failure at any other stage, so that no meaning from an earlier push remains.
    meaning = stage == "push_transaction" ? multisigRefusalMeaning(msigAction, reply) : QString();
}

QString MultisigJob::failureNote(const QString& stage) const
{
    const QString note = PushJob::failureNote(stage);
    if (stage != "push_transaction" || meaning.isEmpty())
        return note;
    return note.isEmpty() ? meaning : note + " " + meaning;
}
