#include "Jobs/CreateAccountJob.h"

#include "Chain/Abi.h"
#include "Chain/AbiSerializer.h"
#include "Chain/ChainManager.h"
#include "Jobs/NodeReply.h"
#include "Jobs/TransactionSteps.h"
#include "Wallet/EOSWalletManager.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtEndian>

namespace {

const QString pushStage = "push_transaction";

// One key of weight 1 meets the threshold 1.
QJsonObject singleKeyAuthority(const std::string& publicKey)
{
    const QJsonObject weighted {{"key", QString::fromStdString(publicKey)}, {"weight", 1}};
    return {{"threshold", 1}, {"keys", QJsonArray {weighted}}, {"accounts", QJsonArray()}, {"waits", QJsonArray()}};
}

// A packed asset starts with its amount, a little-endian int64.
qint64 assetAmount(const Abi& abi, const QString& asset)
{
    const AbiPacked packed = abiPackType(abi, "asset", asset);
    return packed.ok && packed.bytes.size() >= 8 ? qFromLittleEndian<qint64>(packed.bytes.constData()) : 0;
}

} // namespace

JobResult CreateAccountJob::start(const CreateAccountInputs& given)
{
    if (isRunning())
        return JobResult::failure("start", "An account is already being created.");
    if (given.creator.isEmpty() || given.newName.isEmpty() || given.wallet.isEmpty())
        return JobResult::failure("inputs", "Wrong parameter!");
    bool whole = false;
    const quint32 bytes = given.ramBytes.trimmed().toUInt(&whole);
    if (!whole)
        return JobResult::failure("inputs", QString("RAM bytes: \"%1\" is not a whole number.").arg(given.ramBytes));
    inputs = given;
    ramBytes = bytes;
    keys = {eos_key(), eos_key()};
    keysStored = false;
    begin(inputs.node);
    fetchAbi(0, "eosio", [this](const Abi& abi) { pack(abi); });
    return JobResult::success();
}

void CreateAccountJob::pack(const Abi& abi)
{
    actions.clear();
    const QJsonObject arguments {{"creator", inputs.creator}, {"name", inputs.newName},
        {"owner", singleKeyAuthority(keys[0].eos_public_key)}, {"active", singleKeyAuthority(keys[1].eos_public_key)}};
    if (!packAction(abi, "newaccount", arguments))
        return;
    // Without the system contract a chain has no RAM market and takes
    // newaccount alone.
    if (abi.actionType("buyrambytes") >= 0 && !packResources(abi))
        return;
    sendGetInfo(1, [this](const QJsonObject& info, const TypeChainId& chainId) { getInfoReturned(info, chainId); });
}

bool CreateAccountJob::packResources(const Abi& abi)
{
    if (ramBytes < minimumRamBytes) {
        fail("inputs", QString("RAM bytes: a new account needs at least %1.").arg(minimumRamBytes));
        return false;
    }
    const QJsonObject ram {{"payer", inputs.creator}, {"receiver", inputs.newName}, {"bytes", qint64(ramBytes)}};
    if (!packAction(abi, "buyrambytes", ram))
        return false;
    const QJsonObject stake {{"from", inputs.creator}, {"receiver", inputs.newName},
        {"stake_net_quantity", inputs.stakeNet}, {"stake_cpu_quantity", inputs.stakeCpu},
        {"transfer", inputs.transferStake}};
    // Packed also for a zero stake, so that a malformed amount is named.
    const AbiPacked delegated = abiPackAction(abi, "delegatebw", stake);
    if (!delegated.ok) {
        fail("packing", shortReason(delegated.error));
        return false;
    }
    // A stake below zero goes to the node too, which refuses it and says why.
    if (assetAmount(abi, inputs.stakeNet) != 0 || assetAmount(abi, inputs.stakeCpu) != 0)
        actions.push_back({"delegatebw", delegated.bytes.toHex().toStdString()});
    return true;
}

bool CreateAccountJob::packAction(const Abi& abi, const QString& name, const QJsonObject& arguments)
{
    const AbiPacked packed = abiPackAction(abi, name, arguments);
    if (!packed.ok) {
        abiCache().drop("eosio");
        fail("packing", shortReason(packed.error));
        return false;
    }
    actions.push_back({name.toStdString(), packed.bytes.toHex().toStdString()});
    return true;
}

void CreateAccountJob::getInfoReturned(const QJsonObject& info, const TypeChainId& chainId)
{
    chain = chainId;
    this->info = info;
    const std::vector<std::string> permission = ChainManager::getActivePermission(inputs.creator.toStdString());
    transaction = ChainManager::createTransaction(
        "eosio", actions.front().name, actions.front().hexData, permission, QJsonDocument(info).toJson());
    for (size_t i = 1; i < actions.size(); ++i) {
        Action call {TypeName("eosio"), TypeName(actions[i].name)};
        call.setAuthorization(permission);
        call.setData(actions[i].hexData);
        transaction.addAction(call);
    }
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
    if (!storeKeys())
        return;
    send(
        3, "push_tranaction", signedBody.body, &HttpClient::push_transaction,
        [this](const QJsonObject&) { pushAccepted(); }, pushStage);
}

void CreateAccountJob::pushAccepted()
{
    // One more save; should it fail, the keys are still in the file with
    // their pending label.
    EOSWalletManager::instance()->setLabels(inputs.wallet,
        {{QString::fromStdString(keys[0].eos_public_key), QString("account %1 owner").arg(inputs.newName)},
            {QString::fromStdString(keys[1].eos_public_key), QString("account %1 active").arg(inputs.newName)}});
    finish(JobResult::success());
}

bool CreateAccountJob::storeKeys()
{
    const QString pending = "pending: account " + inputs.newName;
    std::vector<WalletKey> pairs;
    for (const eos_key& key : keys)
        pairs.push_back({QString::fromStdString(key.eos_public_key), key.wif_private_key, pending});
    const KeysImport stored = EOSWalletManager::instance()->importKeys(inputs.wallet, pairs);
    if (stored.outcome == KeysImport::Outcome::saved) {
        keysStored = true;
        return true;
    }
    const QString why = stored.outcome == KeysImport::Outcome::refused
        ? QString("the wallet \"%1\" is locked or gone").arg(inputs.wallet)
        : QString("the wallet \"%1\" could not be saved: %2").arg(inputs.wallet, stored.saveError);
    fail("wallet",
        shortReason(QString("The keys of %1 were not stored, so the transaction was not pushed: %2.")
                        .arg(inputs.newName, why)));
    return false;
}

QString CreateAccountJob::failureNote(const QString& stage) const
{
    if (stage != pushStage || !keysStored)
        return QString();
    return QString("The keys of %1 stay in wallet \"%2\".").arg(inputs.newName, inputs.wallet);
}

JobKnowledge CreateAccountJob::knowledge(const QString& stage) const
{
    if (stage != pushStage)
        return NodeJob::knowledge(stage);
    return pushKnowledge(transaction, info, requiredKeys, chain, inputs.creator + "@active");
}
