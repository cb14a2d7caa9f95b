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
    if (type < 0 || abi.node(type).kind != AbiNodeKind::Struct || abi.node(type).members.size() != values.size())
        return values;
    QJsonObject fields;
    QStringList names;
    for (int i = 0; i < values.size(); ++i) {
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
QString namesProblem(const PushInputs& inputs)
{
    const QString problems[] = {nameProblem("Contract account", inputs.contract),
        nameProblem("Contract action", inputs.action), readAuthorizations(inputs.permission).problem};
    for (const QString& problem : problems) {
        if (!problem.isEmpty())
            return problem;
    }
    return QString();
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
    if (isRunning())
        return JobResult::failure("start", "A push is already running.");
    const QString badName = namesProblem(given);
    if (!badName.isEmpty())
        return JobResult::failure("names", badName);
    QString error;
    const QJsonDocument document = argumentsDocument(given.arguments, &error);
    if (document.isNull())
        return JobResult::failure("arguments", error);
    inputs = given;
    levels = readAuthorizations(given.permission).levels;
    arguments = document;
    numbers = JsonNumberTexts::read(given.arguments.toUtf8());
    begin(inputs.node);
    fetchAbi(sectionOf(SigningStage::GetAbi), inputs.contract, [this](const Abi& abi) { pack(abi); });
    return JobResult::success();
}

void PushJob::pack(const Abi& abi)
{
    JsonNumberTexts texts = numbers;
    const QJsonValue value = argumentsValue(abi, inputs.action, arguments, texts);
    const AbiPacked packed = abiPackAction(abi, inputs.action, value, texts);
    if (!packed.ok) {
        abiCache().drop(inputs.contract);
        fail("packing", shortReason(packed.error));
        return;
    }
    actionData.assign(packed.bytes.begin(), packed.bytes.end());
    signAndPush(levels.join(", "), "push_transaction");
}

SignedTransaction PushJob::transactionFor(const QJsonObject& info)
{
    Action call {TypeName(inputs.contract.toStdString()), TypeName(inputs.action.toStdString())};
    for (const QString& level : levels)
        call.addAuthorization(
            TypePermissionLevel(level.section('@', 0, 0).toStdString(), level.section('@', 1).toStdString()));
    call.setData(actionData);
    return ChainManager::createTransaction({call}, info);
}

void PushJob::stageFailed(const QString& stage, const QByteArray& reply)
{
    if (stage == "push_transaction" && refusedForData(reply))
        abiCache().drop(inputs.contract);
}
