/*
 * Wraps the actions of a push in one propose action by overriding steps of the push job. After the
 * inputs pass their checks, PushJob::start fetches the ABIs and packs the inner actions; contracts
 * adds the msig contract to that fetch, and authorization puts the proposer in place of the inner
 * levels. The propose action is packed twice: in readyToSign with a trial time, to find errors
 * early, and in transactionFor with the real expiration, once the node's clock is known.
 */
#include "Jobs/ProposeJob.h"

#include "Chain/AbiSerializer.h"
#include "Chain/ChainManager.h"
#include "Chain/NameRule.h"
#include "Jobs/Authorizations.h"
#include "Jobs/MultisigActions.h"
#include "Jobs/NodeInfoCheck.h"
#include "Jobs/NodeReply.h"

#include <QJsonArray>

namespace {

// Any time packs as every other: packing with it before get_info finds
// what would keep the proposal from being packed at all.
const QString trialExpiration = QStringLiteral("2000-01-01T00:00:00");

QJsonArray levelsJson(const QStringList& levels)
{
    QJsonArray array;
    for (const QString& level : levels)
        array.append(permissionLevelJson(level));
    return array;
}

// Returns the first problem as text, or an empty string when all is well. The proposer's level is
// written before the later checks, so it is meaningful only together with an empty result.
QString proposalProblem(const ProposalInputs& proposal, QString* proposerLevel)
{
    const Authorizations proposer = readAuthorizations(proposal.proposer);
    if (!proposer.problem.isEmpty())
        return "Proposer: " + proposer.problem;
    if (proposer.levels.size() != 1)
        return QString("Proposer: name one account that proposes, as actor or actor@permission, not \"%1\".")
            .arg(proposal.proposer);
    *proposerLevel = proposer.levels.first();
    const QString name = nameProblem("Proposal name", proposal.name);
    if (!name.isEmpty())
        return name;
    if (proposal.requested.trimmed().isEmpty())
        return "Requested approvals: name at least one, as actor@permission; several are separated by commas.";
    const Authorizations requested = readAuthorizations(proposal.requested);
    if (!requested.problem.isEmpty())
        return "Requested approvals: " + requested.problem;
    // Both ends are allowed: 24 * 366 = 8784 hours passes and 8785 is refused.
    if (proposal.expiresInHours < 1 || proposal.expiresInHours > ProposeJob::maxHours)
        return QString("Expiration: from 1 to %1 hours after the node's head block, not %2.")
            .arg(ProposeJob::maxHours)
            .arg(proposal.expiresInHours);
    return QString();
}

} // namespace

QJsonObject ProposalInputs::proposeArguments(const std::vector<Action>& actions, const QString& expiration) const
{
    QJsonArray packed;
    for (const Action& action : actions)
        packed.append(action.toJson());
    const QJsonObject trx {{"expiration", expiration}, {"ref_block_num", 0}, {"ref_block_prefix", 0},
        {"max_net_usage_words", 0}, {"max_cpu_usage_ms", 0}, {"delay_sec", 0}, {"context_free_actions", QJsonArray()},
        {"actions", packed}, {"transaction_extensions", QJsonArray()}};
    // The propose action takes the bare account, so the part before the @ is cut out; a text
    // without an @ is used whole.
    return {{"proposer", proposer.section('@', 0, 0)}, {"proposal_name", name},
        {"requested", levelsJson(readAuthorizations(requested).levels)}, {"trx", trx}};
}

JobResult ProposeJob::start(const PushInputs& inner, const ProposalInputs& given)
{
    if (isRunning())
        return JobResult::failure("start", "A push is already running.");
    QString level;
    const QString problem = proposalProblem(given, &level);
    if (!problem.isEmpty())
        return JobResult::failure("names", problem);
    proposal = given;
    // The level as read replaces the text as typed, and all of this is set before PushJob::start
    // because the overrides below read it during the run.
    proposal.proposer = level;
    proposerLevel = level;
    setMsigAction("propose");
    return PushJob::start(inner);
}

QStringList ProposeJob::contracts() const
{
    // proposeAction looks up the msig ABI through abiOf, which needs it among those fetched. It is
    // added once, even when an inner action already calls that contract.
    QStringList names = PushJob::contracts();
    if (!names.contains(msigContract))
        names << msigContract;
    return names;
}

QString ProposeJob::authorization() const
{
    // The inner actions keep their own levels inside the packed proposal; only the proposer
    // authorizes the transaction that is signed.
    return proposerLevel;
}

bool ProposeJob::readyToSign()
{
    QString error;
    // The packed action is thrown away; only the error matters, and finding it here ends the job
    // before any signing request.
    proposeAction(trialExpiration, &error);
    if (error.isEmpty())
        return true;
    fail("packing", shortReason(QString("The propose action of %1: %2").arg(msigContract, error)));
    return false;
}

std::vector<Action> ProposeJob::proposeAction(const QString& expiration, QString* error) const
{
    const QJsonObject arguments = proposal.proposeArguments(packedActions(), expiration);
    const AbiPacked packed = abiPackAction(abiOf(msigContract), "propose", arguments);
    *error = packed.ok ? QString() : packed.error;
    Action propose {TypeName(msigContract.toStdString()), TypeName("propose")};
    propose.addAuthorization(TypePermissionLevel(
        proposerLevel.section('@', 0, 0).toStdString(), proposerLevel.section('@', 1).toStdString()));
    propose.setData(std::vector<unsigned char>(packed.bytes.begin(), packed.bytes.end()));
    return {propose};
}

// The inner transaction's expiration counts from the node's clock, which
// is the one eosio.msig judges it by.
SignedTransaction ProposeJob::transactionFor(const QJsonObject& info)
{
    // The head time comes from the get_info reply, so 24 hours adds 86400 seconds to the node's
    // time and not to this computer's. The text format matches that of the trial time.
    const QDateTime expires =
        nodeTime(info.value("head_block_time").toString()).addSecs(qint64(proposal.expiresInHours) * 3600);
    QString error;
    return ChainManager::createTransaction(proposeAction(expires.toString("yyyy-MM-ddTHH:mm:ss"), &error), info);
}
