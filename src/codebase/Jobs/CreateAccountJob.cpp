#include "Jobs/CreateAccountJob.h"

#include "Chain/AbiSerializer.h"
#include "Chain/ChainManager.h"
#include "Jobs/NodeReply.h"
#include "Jobs/PushReply.h"
#include "Jobs/TransactionSteps.h"
#include "Wallet/EOSWalletManager.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

const QString pushStage = "push_transaction";

// One key of weight 1 meets the threshold 1.
QJsonObject singleKeyAuthority(const std::string& publicKey)
{
    const QJsonObject weighted {{"key", QString::fromStdString(publicKey)}, {"weight", 1}};
    return {{"threshold", 1}, {"keys", QJsonArray {weighted}}, {"accounts", QJsonArray()}, {"waits", QJsonArray()}};
}

} // namespace

JobResult CreateAccountJob::start(const CreateAccountInputs& given)
{
    if (isRunning())
        return JobResult::failure("start", "An account is already being created.");
    if (given.creator.isEmpty() || given.newName.isEmpty() || given.wallet.isEmpty())
        return JobResult::failure("inputs", "Wrong parameter!");
    inputs = given;
    keys = {eos_key(), eos_key()};
    begin(inputs.node);
    fetchAbi(0, "eosio", [this](const Abi& abi) { pack(abi); });
    return JobResult::success();
}

void CreateAccountJob::pack(const Abi& abi)
{
    const QJsonObject arguments {{"creator", inputs.creator}, {"name", inputs.newName},
        {"owner", singleKeyAuthority(keys[0].eos_public_key)}, {"active", singleKeyAuthority(keys[1].eos_public_key)}};
    const AbiPacked packed = abiPackAction(abi, "newaccount", arguments);
    if (!packed.ok) {
        abiCache().drop("eosio");
        fail("packing", shortReason(packed.error));
        return;
    }
    actionData = packed.bytes.toHex().toStdString();
    sendGetInfo(1, [this](const QJsonObject& info, const TypeChainId& chainId) { getInfoReturned(info, chainId); });
}

void CreateAccountJob::getInfoReturned(const QJsonObject& info, const TypeChainId& chainId)
{
    chain = chainId;
    this->info = info;
    transaction = ChainManager::createTransaction("eosio", "newaccount", actionData,
        ChainManager::getActivePermission(inputs.creator.toStdString()), QJsonDocument(info).toJson());
    send(2, "get_required_keys", requiredKeysBody(transaction), &HttpClient::get_required_keys,
        [this](const QJsonObject& required) { requiredKeysReturned(required); });
}

void CreateAccountJob::requiredKeysReturned(const QJsonObject& reply)
{
    requiredKeys = reply;
    const SignedBody signedBody = signEachAndPack(transaction, reply, chain);
    if (!signedBody.ok) {
        fail("signing", signedBody.reason);
        return;
    }
    send(
        3, "push_tranaction", signedBody.body, &HttpClient::push_transaction,
        [this](const QJsonObject&) { pushReturned(); }, pushStage);
}

void CreateAccountJob::pushReturned()
{
    storeKeys();
    finish(JobResult::success());
}

void CreateAccountJob::stageFailed(const QString& stage, const QByteArray& reply)
{
    if (stage != pushStage || pushOutcome(reply) != PushOutcome::Unread)
        return;
    emit keysUnstored(QString("Ferrowick could not read the node's reply, so it does not know whether the "
                              "account %1 was created. Its keys were not stored in a wallet. Copy both key "
                              "pairs now and keep them safe; they are not shown again.")
                          .arg(inputs.newName));
}

void CreateAccountJob::storeKeys()
{
    bool stored = true;
    for (const eos_key& key : keys)
        stored = EOSWalletManager::instance()->importKey(inputs.wallet, QString::fromStdString(key.wif_private_key)) &&
            stored;
    if (stored)
        return;
    emit keysUnstored(QString("The account %1 was created, but its keys could not be stored in the wallet \"%2\": "
                              "they are in no wallet. Copy both key pairs now and keep them safe; they are not "
                              "shown again.")
                          .arg(inputs.newName, inputs.wallet));
}

JobKnowledge CreateAccountJob::knowledge(const QString& stage) const
{
    if (stage != pushStage)
        return NodeJob::knowledge(stage);
    return pushKnowledge(transaction, info, requiredKeys, chain, inputs.creator + "@active");
}
