/*
 * Builds the eosio.msig actions that approve, unapprove, execute or cancel a proposal, ready for a
 * push job. Each builder settles the typed level with levelOf, adds its own arguments to the
 * proposer and proposal name, and has msigAction write them as JSON. The same level text serves as
 * the action's authorization and as the source of its arguments, so the two agree.
 */
#include "Jobs/MultisigActions.h"

#include "Crypto/Sha256.h"
#include "Jobs/Authorizations.h"

#include <QJsonDocument>

namespace {

// A text that is not one level is left as typed: the push job refuses it
// with the name rule's words.
QString levelOf(const QString& typed)
{
    const Authorizations read = readAuthorizations(typed);
    return read.problem.isEmpty() && read.levels.size() == 1 ? read.levels.first() : typed;
}

PushAction msigAction(const QString& action, const QString& level, const QJsonObject& arguments)
{
    return {msigContract, action, level, QString::fromUtf8(QJsonDocument(arguments).toJson(QJsonDocument::Indented))};
}

QJsonObject proposalFields(const ProposalId& proposal)
{
    return {{"proposer", proposal.proposer}, {"proposal_name", proposal.name}};
}

QString sha256Hex(const QByteArray& bytes)
{
    // The digest is written as 64 lowercase hex digits, the text form of a checksum in action
    // JSON.
    sha256 digest;
    digest.hash(bytes.constData(), unsigned(bytes.size()));
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest.data()), int(sha256::size)).toHex());
}

} // namespace

QJsonObject permissionLevelJson(const QString& level)
{
    // Splits at the first @: alice@active gives actor alice and permission active. Without an @
    // the permission is empty.
    return {{"actor", level.section('@', 0, 0)}, {"permission", level.section('@', 1)}};
}

PushAction approveAction(const ProposalId& proposal, const QString& typed, const QByteArray& packedTransaction)
{
    const QString level = levelOf(typed);
    QJsonObject arguments = proposalFields(proposal);
    arguments.insert("level", permissionLevelJson(level));
    arguments.insert("proposal_hash", sha256Hex(packedTransaction));
    return msigAction("approve", level, arguments);
}

PushAction unapproveAction(const ProposalId& proposal, const QString& typed)
{
    const QString level = levelOf(typed);
    QJsonObject arguments = proposalFields(proposal);
    arguments.insert("level", permissionLevelJson(level));
    return msigAction("unapprove", level, arguments);
}

PushAction execAction(const ProposalId& proposal, const QString& typed)
{
    const QString level = levelOf(typed);
    QJsonObject arguments = proposalFields(proposal);
    // The contract takes an account here, not a level, so bob@active is passed as bob while the
    // authorization keeps the permission.
    arguments.insert("executer", level.section('@', 0, 0));
    return msigAction("exec", level, arguments);
}

PushAction cancelAction(const ProposalId& proposal, const QString& typed)
{
    const QString level = levelOf(typed);
    QJsonObject arguments = proposalFields(proposal);
    arguments.insert("canceler", level.section('@', 0, 0));
    return msigAction("cancel", level, arguments);
}
