#include "Jobs/CreateAccountJob.h"

#include "Chain/Abi.h"
#include "Chain/AbiAssetText.h"
#include "Chain/AbiSerializer.h"
#include "Chain/ChainManager.h"
#include "Chain/TypedPublicKey.h"
#include "Jobs/NodeReply.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtEndian>

namespace {

// One key of weight 1 meets the threshold 1.
QJsonObject singleKeyAuthority(const QString& publicKey)
{
    const QJsonObject weighted {{"key", publicKey}, {"weight", 1}};
    return {{"threshold", 1}, {"keys", QJsonArray {weighted}}, {"accounts", QJsonArray()}, {"waits", QJsonArray()}};
}

// Zero in the symbol of the asset text, or the text itself when it is none,
// for the packer to name.
QString zeroLike(const QString& asset)
{
    int64_t amount = 0;
    uint64_t symbol = 0;
    QString zero;
    return parseAsset(asset, amount, symbol) && formatAsset(0, symbol, zero) ? zero : asset;
}

// A packed asset starts with its amount, a little-endian int64.
qint64 assetAmount(const Abi& abi, const QString& asset)
{
    const AbiPacked packed = abiPackType(abi, "asset", asset);
    return packed.ok && packed.bytes.size() >= 8 ? qFromLittleEndian<qint64>(packed.bytes.constData()) : 0;
}

// Which input is empty, and what it needs; empty when none is.
QString missingInput(const CreateAccountInputs& given)
{
    if (given.creator.isEmpty())
        return "Creator name is empty: type the existing account that creates the new one and pays for it.";
    if (given.newName.isEmpty())
        return "New account name is empty: type the name for the new account (a to z, 1 to 5 and dots, up to 12 "
               "characters).";
    if (given.wallet.isEmpty() && !given.typedKeys)
        return "No wallet is chosen for the new account's keys: unlock a wallet on the Wallet tab, then open the "
               "Account tab again.";
    return QString();
}

// Which typed key is no public key, and why; empty when both are keys.
QString typedKeyProblem(const CreateAccountInputs& given)
{
    if (!given.typedKeys)
        return QString();
    for (const auto& [box, text] : {std::pair {QString("Owner public key"), given.ownerKey},
             std::pair {QString("Active public key"), given.activeKey}}) {
        const QString problem = readTypedPublicKey(text).problem;
        if (!problem.isEmpty())
            return QString("%1: %2. Type or paste a public key (EOS... or PUB_K1_...), or choose \"Make new keys\".")
                .arg(box, problem);
    }
    return QString();
}

} // namespace

CreateAccountJob::CreateAccountJob(const KeySigner& signer, KeyKeeper& keeper, QObject* parent)
    : SigningJob(signer, parent)
    , keeper(keeper)
{
    connect(&coreSymbolQuery, &CoreSymbolQuery::symbolRead, this, &CreateAccountJob::coreSymbolReturned);
}

void CreateAccountJob::dropped()
{
    SigningJob::dropped();
    coreSymbolQuery.cancel();
    systemAbi.reset();
}

JobResult CreateAccountJob::start(const CreateAccountInputs& given)
{
    if (isRunning())
        return JobResult::failure("start", "An account is already being created.");
    const QString missing = missingInput(given);
    if (!missing.isEmpty())
        return JobResult::failure("inputs", missing);
    const QString badKey = typedKeyProblem(given);
    if (!badKey.isEmpty())
        return JobResult::failure("inputs", badKey);
    bool whole = false;
    const quint32 bytes = given.ramBytes.trimmed().toUInt(&whole);
    if (!whole)
        return JobResult::failure("inputs", QString("RAM bytes: \"%1\" is not a whole number.").arg(given.ramBytes));
    inputs = given;
    ramBytes = bytes;
    if (inputs.typedKeys) {
        keys.clear();
        ownerKey = inputs.ownerKey.trimmed();
        activeKey = inputs.activeKey.trimmed();
    } else {
        keys = {eos_key(), eos_key()};
        ownerKey = QString::fromStdString(keys[0].eos_public_key);
        activeKey = QString::fromStdString(keys[1].eos_public_key);
    }
    keysStored = false;
    accountMissed = false;
    begin(inputs.node);
    fetchAbi(sectionOf(SigningStage::GetAbi), "eosio", [this](const Abi& abi) { pack(abi); });
    return JobResult::success();
}

void CreateAccountJob::pack(const Abi& abi)
{
    actions.clear();
    const QJsonObject arguments {{"creator", inputs.creator}, {"name", inputs.newName},
        {"owner", singleKeyAuthority(ownerKey)}, {"active", singleKeyAuthority(activeKey)}};
    clearSigningAbis();
    addSigningAbi("eosio", abi.model());
    if (!packAction(abi, "newaccount", arguments))
        return;
    // Without the system contract a chain has no RAM market and takes
    // newaccount alone.
    if (abi.actionType("buyrambytes") < 0) {
        readHeadBlock();
        return;
    }
    systemAbi = abi;
    coreSymbolQuery.setLimits(limits());
    coreSymbolQuery.send(node(), inputs.creator);
}

void CreateAccountJob::coreSymbolReturned(const CoreSymbol& core)
{
    // A job that ended meanwhile has nothing left to pack.
    if (!isRunning() || !systemAbi)
        return;
    const Abi abi = *systemAbi;
    systemAbi.reset();
    if (core.known)
        emit coreSymbolRead(core.amount(0));
    if (packResources(abi, core))
        readHeadBlock();
}

void CreateAccountJob::readHeadBlock()
{
    signAndPush(inputs.creator + "@active", "push_tranaction");
}

bool CreateAccountJob::packResources(const Abi& abi, const CoreSymbol& core)
{
    if (ramBytes < minimumRamBytes) {
        fail("inputs", QString("RAM bytes: a new account needs at least %1.").arg(minimumRamBytes));
        return false;
    }
    const QJsonObject ram {{"payer", inputs.creator}, {"receiver", inputs.newName}, {"bytes", qint64(ramBytes)}};
    return packAction(abi, "buyrambytes", ram) && packStake(abi, core);
}

// Both stakes go in one delegatebw, sent when either is not zero; a stake
// below zero goes to the node too, which refuses it and says why. An empty
// stake is zero in the core symbol, or, where the node did not show that,
// in the other stake's. Every stake that is sent must be in the core symbol
// (precision included, as the system contract compares symbols): one in
// another is refused here, before anything is signed, naming both. Where
// the core symbol is not known the node judges.
bool CreateAccountJob::packStake(const Abi& abi, const CoreSymbol& core)
{
    QString net = inputs.stakeNet.trimmed();
    QString cpu = inputs.stakeCpu.trimmed();
    if (net.isEmpty() && cpu.isEmpty())
        return true;
    const QString zero = core.known ? core.amount(0) : zeroLike(net.isEmpty() ? cpu : net);
    net = net.isEmpty() ? zero : net;
    cpu = cpu.isEmpty() ? zero : cpu;
    const QJsonObject stake {{"from", inputs.creator}, {"receiver", inputs.newName}, {"stake_net_quantity", net},
        {"stake_cpu_quantity", cpu}, {"transfer", inputs.transferStake}};
    // Packed also for a zero stake, so that a malformed amount is named.
    const AbiPacked delegated = abiPackAction(abi, "delegatebw", stake);
    if (!delegated.ok) {
        fail("packing", shortReason(delegated.error));
        return false;
    }
    if (assetAmount(abi, net) == 0 && assetAmount(abi, cpu) == 0)
        return true;
    for (const auto& [field, text] : {std::pair {QString("Stake NET"), net}, std::pair {QString("Stake CPU"), cpu}}) {
        const QString problem = stakeSymbolProblem(field, text, core);
        if (!problem.isEmpty()) {
            fail("inputs", shortReason(problem));
            return false;
        }
    }
    actions.push_back({"delegatebw", {delegated.bytes.begin(), delegated.bytes.end()}});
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
    actions.push_back({name.toStdString(), {packed.bytes.begin(), packed.bytes.end()}});
    return true;
}

SignedTransaction CreateAccountJob::transactionFor(const QJsonObject& info)
{
    const std::vector<std::string> permission = ChainManager::getActivePermission(inputs.creator.toStdString());
    std::vector<Action> calls;
    for (const PackedAction& packed : actions) {
        Action call {TypeName("eosio"), TypeName(packed.name)};
        call.setAuthorization(permission);
        call.setData(packed.data);
        calls.push_back(call);
    }
    return ChainManager::createTransaction(calls, info);
}

// The keys are saved once signed and before the push: an account the node
// creates never has its keys only in memory. Typed keys are the user's own
// and were never here.
bool CreateAccountJob::readyToPush()
{
    return inputs.typedKeys || storeKeys();
}

void CreateAccountJob::pushAccepted(const QString& told)
{
    if (inputs.typedKeys) {
        finish(JobResult::success(told.isEmpty() ? told : told + " " + typedKeysCreated));
        return;
    }
    // One more save; should it fail, the keys are still in the file with
    // their pending label.
    label(QString("account %1 owner").arg(inputs.newName), QString("account %1 active").arg(inputs.newName));
    finish(JobResult::success(told.isEmpty() ? told : told + " " + newKeysCreated));
}

void CreateAccountJob::pushMissed()
{
    accountMissed = true;
    if (inputs.typedKeys)
        return;
    const QString missed = QString("not made: account %1").arg(inputs.newName);
    label(missed + " owner", missed + " active");
}

void CreateAccountJob::label(const QString& owner, const QString& active)
{
    keeper.setLabels(inputs.wallet,
        {{QString::fromStdString(keys[0].eos_public_key), owner},
            {QString::fromStdString(keys[1].eos_public_key), active}});
}

bool CreateAccountJob::storeKeys()
{
    const QString pending = "pending: account " + inputs.newName;
    std::vector<WalletKey> pairs;
    for (const eos_key& key : keys)
        pairs.push_back({QString::fromStdString(key.eos_public_key), key.wif_private_key, pending});
    const KeysImport stored = keeper.importKeys(inputs.wallet, pairs);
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

// Keys are stored just before the push, so every failure after that is of
// the push or of finding out what became of it.
QString CreateAccountJob::failureNote(const QString&) const
{
    if (!keysStored)
        return QString();
    if (accountMissed)
        return QString("Account %1 was not made; its keys stay in wallet \"%2\", labelled \"not made: account %1\".")
            .arg(inputs.newName, inputs.wallet);
    return QString("The keys of %1 stay in wallet \"%2\".").arg(inputs.newName, inputs.wallet);
}
