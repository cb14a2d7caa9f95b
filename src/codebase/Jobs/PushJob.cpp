/*
 * Turns typed actions into packed ones and hands them to the signing job. Both start and dryRun go
 * through run, which reads all inputs before any request; fetchNextAbi then collects one ABI per
 * contract, packs each call, asks readyToSign and passes on the ABIs to be checked. The signing
 * job later calls back transactionFor, which builds the transaction from the calls packed here.
 * Subclasses change the outcome through contracts, authorization, readyToSign and transactionFor.
 */
#include "Jobs/PushJob.h"

#include "Chain/AbiSerializer.h"
#include "Chain/ChainManager.h"
#include "Chain/NameRule.h"
#include "Jobs/ActionArguments.h"
#include "Jobs/Authorizations.h"
#include "Jobs/NodeReply.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Nodes take an action's arguments also as an array of its fields in order;
// the texts of its numbers then move to the fields they fill.
QJsonValue argumentsValue(
    const Abi& abi, const QString& action, const QJsonDocument& document, JsonNumberTexts& numbers)
{
    if (!document.isArray())
        return document.object();
    const QJsonArray values = document.array();
    const int type = abi.actionType(action);
    // An array is matched to fields by position, which needs a struct with exactly as many members
    // as there are values. Otherwise the array is passed on unchanged for the packer to judge.
    if (type < 0 || abi.node(type).kind != AbiNodeKind::Struct || abi.node(type).members.size() != values.size())
        return values;
    QJsonObject fields;
    QStringList names;
    for (int i = 0; i < values.size(); ++i) {
        // For members from and to, the array ["x", "y"] becomes {"from": "x", "to": "y"}.
        names.append(abi.node(type).members[i].name);
        fields.insert(names.last(), values[i]);
    }
    numbers = numbers.itemsAsMembers(names);
    return fields;
}

// A refusal that says the action data does not fit what the contract reads:
// the kept ABI may be out of date.
bool refusedForData(const QByteArray& reply)
{
    const QString text = readNodeReply(reply, 200).reason;
    return text.contains("pack_exception") || text.contains("read past the end");
}

// A name the chain would read as another name is refused before any request.
QString namesProblem(const PushAction& action)
{
    const QString problems[] = {nameProblem("Contract account", action.contract),
        nameProblem("Contract action", action.action), readAuthorizations(action.permission).problem};
    for (const QString& problem : problems) {
        if (!problem.isEmpty())
            return problem;
    }
    return QString();
}

// With several actions a problem names the one it is in.
QString inAction(const QString& problem, const PushAction& action, int index, int count)
{
    // A lone action needs no label; the first of two is reported as "Action 1", since index counts
    // from 0.
    if (count == 1)
        return problem;
    return QString("Action %1 (%2::%3): %4").arg(index + 1).arg(action.contract, action.action, problem);
}

} // namespace

QJsonDocument PushJob::argumentsDocument(const QString& text, QString* error)
{
    const ActionArguments read = readActionArguments(text);
    *error = read.problem;
    return read.document;
}

JobResult PushJob::start(const PushInputs& given)
{
    return run(given, false);
}

JobResult PushJob::dryRun(const PushInputs& given)
{
    return run(given, true);
}

JobResult PushJob::run(const PushInputs& given, bool dry)
{
    if (isRunning())
        return JobResult::failure("start", "A push is already running.");
    if (given.actions.empty())
        return JobResult::failure("names", "There is no action to push.");
    // Inputs are read into a local list, so a refusal at any action leaves the calls of an earlier
    // run untouched.
    std::vector<Call> read;
    const int count = int(given.actions.size());
    for (int i = 0; i < count; ++i) {
        const PushAction& action = given.actions[i];
        const QString badName = namesProblem(action);
        if (!badName.isEmpty())
            return JobResult::failure("names", inAction(badName, action, i, count));
        QString error;
        const QJsonDocument document = argumentsDocument(action.arguments, &error);
        if (document.isNull())
            return JobResult::failure("arguments", inAction(error, action, i, count));
        // Number texts are taken from the typed arguments because a parsed JSON number does not
        // keep its spelling: 1.10 would come back as 1.1.
        read.push_back({action.contract, action.action, readAuthorizations(action.permission).levels, document,
            JsonNumberTexts::read(action.arguments.toUtf8()), {}});
    }
    calls = std::move(read);
    dryRunWanted = dry;
    abis.clear();
    begin(given.node);
    fetchNextAbi();
    return JobResult::success();
}

QStringList PushJob::contracts() const
{
    QStringList names;
    for (const Call& call : calls) {
        if (!names.contains(call.contract))
            names << call.contract;
    }
    return names;
}

// One contract at a time, each once however many of its actions there are.
void PushJob::fetchNextAbi()
{
    // contracts is virtual, so a contract that a subclass adds is fetched here too. The loop
    // requests the first one not yet in abis and returns; the callback enters again, and only a
    // pass that finds none lacking goes on to the packing.
    for (const QString& contract : contracts()) {
        if (abis.contains(contract))
            continue;
        fetchAbi(sectionOf(SigningStage::GetAbi), contract, [this, contract](const Abi& abi) {
            abis.insert(contract, abi);
            fetchNextAbi();
        });
        return;
    }
    for (Call& call : calls) {
        if (!pack(call, abis.value(call.contract)))
            return;
    }
    // The actions must be packed by now, as an override may build on packedActions.
    if (!readyToSign())
        return;
    // The list is rebuilt for this run; entries left from an earlier one would be checked as well.
    clearSigningAbis();
    for (const QString& contract : contracts())
        addSigningAbi(contract, abis.value(contract).model());
    // The qualified name is needed because this class's own dryRun hides the one inherited from
    // SigningJob.
    if (dryRunWanted)
        SigningJob::dryRun(authorization());
    else
        signAndPush(authorization(), "push_transaction");
}

QString PushJob::authorization() const
{
    // Levels a@active and b@active in one action and a@active in the next give "a@active,
    // b@active".
    QStringList levels;
    for (const Call& call : calls) {
        for (const QString& level : call.levels) {
            if (!levels.contains(level))
                levels << level;
        }
    }
    return levels.join(", ");
}

bool PushJob::pack(Call& call, const Abi& abi)
{
    // Works on a copy, since argumentsValue may rekey the texts while the call keeps them as read.
    JsonNumberTexts texts = call.numbers;
    const QJsonValue value = argumentsValue(abi, call.action, call.arguments, texts);
    const AbiPacked packed = abiPackAction(abi, call.action, value, texts);
    if (!packed.ok) {
        // The failure may come from an outdated ABI, so the kept one is dropped and a later run
        // reads it anew.
        abiCache().drop(call.contract);
        // The index comes from the call's address, so the reference must be to an element of calls
        // and not to a copy.
        const int index = int(&call - calls.data());
        fail("packing",
            inAction(shortReason(packed.error), {call.contract, call.action, {}, {}}, index, int(calls.size())));
        return false;
    }
    call.data.assign(packed.bytes.begin(), packed.bytes.end());
    return true;
}

SignedTransaction PushJob::transactionFor(const QJsonObject& info)
{
    return ChainManager::createTransaction(packedActions(), info);
}

std::vector<Action> PushJob::packedActions() const
{
    std::vector<Action> actions;
    for (const Call& call : calls) {
        Action action {TypeName(call.contract.toStdString()), TypeName(call.action.toStdString())};
        // Each level is split at its first @: the actor before it, the permission after it.
        for (const QString& level : call.levels)
            action.addAuthorization(
                TypePermissionLevel(level.section('@', 0, 0).toStdString(), level.section('@', 1).toStdString()));
        action.setData(call.data);
        actions.push_back(action);
    }
    return actions;
}

// The node does not say which action's data it could not read.
void PushJob::stageFailed(const QString& stage, const QByteArray& reply)
{
    // Only these two stages hand the node packed action data. Since the refusal does not tell
    // which contract's ABI is stale, all of them are dropped.
    if ((stage != "push_transaction" && stage != "compute_transaction") || !refusedForData(reply))
        return;
    for (const QString& contract : contracts())
        abiCache().drop(contract);
}
