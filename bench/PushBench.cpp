// One push's client work, as the Push page does it between the node's
// replies, against the same work done with the Antelope library in Node:
// the transaction from a get_info reply, the get_required_keys body, and
// from the node's required_keys reply the signature with a wallet key and
// the push_transaction body. Once for a transaction of one action and once
// for one of a hundred.
#include "BenchPool.h"
#include "Chain/ChainManager.h"
#include "Chain/TypeChainId.h"
#include "Crypto/EosKey.h"
#include "Jobs/TransactionSteps.h"
#include "NodeWorker.h"
#include "Wallet/EOSWalletManager.h"
#include "Wallet/SecretStrings.h"

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <map>
#include <memory>

namespace {

constexpr int POOL_SIZE = 64;
constexpr int WALLET_KEYS = 3;
const char* const WALLET = "bench";

// One action to push. The data is hex text, two digits a byte, and both sides get the same values.
struct PushCall {
    std::string contract;
    std::string action;
    std::string actor;
    std::string data;
};

// What one push starts from, made before the clock runs. The two replies are kept as JSON text
// because parsing them is part of the work timed; wif goes only into the Node side's pool, as our
// side signs through the wallet store.
struct PushCase {
    std::vector<PushCall> calls;
    QByteArray info;
    QByteArray requiredKeys;
    std::string wif;
};

QString randomHex(size_t bytes)
{
    const std::vector<uint8_t> raw = randomBytes(bytes);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(raw.data()), int(raw.size())).toHex());
}

// A get_info reply as a node writes it: every member the library reads.
QByteArray randomInfo()
{
    // The number lies between 1000 and 100000999, so taking 325 from it below stays positive.
    const qint64 headBlock = qint64(1000 + benchRandom()() % 100000000);
    // Dividing by 500 and multiplying back rounds the milliseconds down to a half second, the
    // spacing of EOSIO blocks: 1234 becomes 1000.
    const QDateTime time =
        QDateTime::fromMSecsSinceEpoch(qint64(1500000000000 + benchRandom()() % 300000000000 / 500 * 500), Qt::UTC);
    // An EOSIO block id opens with the block number in eight hex digits, from which a
    // transaction's reference block is taken. Block 1000 gives 000003e8, and 56 random digits fill
    // the id to 64.
    const QString id = QString("%1").arg(headBlock, 8, 16, QChar('0')) + randomHex(28);
    const QString irreversibleId = QString("%1").arg(headBlock - 325, 8, 16, QChar('0')) + randomHex(28);
    const QJsonObject info {
        {"server_version", "f0e1d2c3"},
        {"chain_id", QString(64, '0')},
        {"head_block_num", headBlock},
        {"last_irreversible_block_num", headBlock - 325},
        {"last_irreversible_block_id", irreversibleId},
        {"head_block_id", id},
        {"head_block_time", time.toString("yyyy-MM-ddTHH:mm:ss.zzz")},
        {"head_block_producer", "eosio"},
        {"virtual_block_cpu_limit", 200000000},
        {"virtual_block_net_limit", 1048576000},
        {"block_cpu_limit", 199900},
        {"block_net_limit", 1048576},
        {"server_version_string", "v2.0.13"},
    };
    return QJsonDocument(info).toJson(QJsonDocument::Compact);
}

// The folder of the push, where a wallet store keeps an unlocked wallet of a
// few keys, and the pool both sides walk through.
struct PushSetup {
    // Declared before wallets, whose path comes from it: members are made in this order and
    // destroyed in reverse, so the folder outlasts the store.
    QTemporaryDir folder;
    EOSWalletManager wallets {folder.filePath("data")};
    std::vector<PushCase> cases;
    QString poolFile;

    explicit PushSetup(int actionsPerPush)
    {
        wallets.create(WALLET);
        std::vector<eos_key> keys(WALLET_KEYS);
        for (const eos_key& key : keys)
            wallets.importKey(WALLET, read_private_key_text(viewOf(key.wif_private_key)));
        // Read after the imports, so that it lists the new keys; every case shares it.
        const QJsonArray available = unlockedPublicKeys(wallets);
        QJsonArray pool;
        for (int i = 0; i < POOL_SIZE; ++i) {
            // The reply names one imported key, and the same key's wif goes to Node, so both sides
            // sign with the same key.
            const eos_key& signer = keys[benchRandom()() % keys.size()];
            const QJsonObject required {{"required_keys", QJsonArray {QString::fromStdString(signer.eos_public_key)}}};
            PushCase c {{}, randomInfo(), QJsonDocument(required).toJson(QJsonDocument::Compact),
                std::string(viewOf(signer.wif_private_key))};
            QJsonArray calls;
            for (int a = 0; a < actionsPerPush; ++a) {
                // Data runs from 8 to 127 bytes, so 16 to 254 hex digits.
                c.calls.push_back(
                    {randomName(), randomName(), randomName(), randomHex(8 + benchRandom()() % 120).toStdString()});
                const PushCall& call = c.calls.back();
                calls.append(QJsonObject {
                    {"contract", QString::fromStdString(call.contract)},
                    {"action", QString::fromStdString(call.action)},
                    {"actor", QString::fromStdString(call.actor)},
                    {"data", QString::fromStdString(call.data)},
                });
            }
            pool.append(QJsonObject {
                {"actions", calls},
                {"info", QString::fromUtf8(c.info)},
                {"available_keys", available},
                {"required_keys", QString::fromUtf8(c.requiredKeys)},
                {"wif", QString::fromStdString(c.wif)},
            });
            cases.push_back(std::move(c));
        }
        poolFile = folder.filePath("pool.json");
        QFile file(poolFile);
        if (file.open(QIODevice::WriteOnly))
            file.write(QJsonDocument(pool).toJson());
    }
};

PushSetup& setup(int actionsPerPush)
{
    // Kept for the process, one setup for each action count: the benchmark library may call a
    // benchmark several times while it settles the iterations, and both sides of a pair must draw
    // on the same cases.
    static std::map<int, std::unique_ptr<PushSetup>> byActions;
    std::unique_ptr<PushSetup>& shared = byActions[actionsPerPush];
    if (!shared)
        shared = std::make_unique<PushSetup>(actionsPerPush);
    return *shared;
}

// The Push page's work from the get_info reply to the push_transaction
// body, which it returns.
QByteArray push(const EOSWalletManager& wallets, const PushCase& c)
{
    std::vector<Action> actions;
    actions.reserve(c.calls.size());
    for (const PushCall& call : c.calls) {
        actions.emplace_back(TypeName(call.contract), TypeName(call.action));
        actions.back().setAuthorization(ChainManager::getActivePermission(call.actor));
        actions.back().setData(call.data);
    }
    SignedTransaction transaction = ChainManager::createTransaction(actions, QJsonDocument::fromJson(c.info).object());
    // The reply to this body is already in the case, so nothing here reads the body; DoNotOptimize
    // keeps the compiler from dropping the work.
    benchmark::DoNotOptimize(requiredKeysBody(wallets, transaction));
    QString reason;
    const QStringList keys = namedRequiredKeys(QJsonDocument::fromJson(c.requiredKeys).object(), &reason);
    // A named key the wallets do not hold gives an empty body instead of a signature, which
    // pushOurs looks for on the first case before timing.
    return keysNotHeld(wallets, keys).isEmpty() ? signWithKeys(wallets, transaction, keys, TypeChainId()).body
                                                : QByteArray();
}

void pushOurs(benchmark::State& state, int actionsPerPush)
{
    PushSetup& shared = setup(actionsPerPush);
    // A wallet that signs nothing would make the work look cheap.
    if (!push(shared.wallets, shared.cases.front()).contains("SIG_K1_")) {
        state.SkipWithError("the push was not signed");
        return;
    }
    PoolCursor cursor(shared.cases.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(push(shared.wallets, shared.cases[cursor.next()]));
}

void pushAntelope(benchmark::State& state, int actionsPerPush)
{
    // A worker is kept between calls so that Node's loading and warm-up are paid once for each
    // action count.
    static std::map<int, std::unique_ptr<NodeWorker>> workers;
    std::unique_ptr<NodeWorker>& worker = workers[actionsPerPush];
    // Building the arguments calls setup, which writes the pool file before the worker is started
    // with its path.
    if (!worker)
        worker = std::make_unique<NodeWorker>(std::vector<std::string> {FERROWICK_NODE, FERROWICK_PUSH_ANCHOR,
            FERROWICK_DEVNODE_DIR, setup(actionsPerPush).poolFile.toStdString()});
    if (!worker->ready()) {
        state.SkipWithError("the Node worker did not start (node, devnode/node_modules?)");
        return;
    }
    for (auto _ : state) {
        // One job an iteration. The time set is the one Node measured, so the exchange with the
        // process is left out; this needs UseManualTime at registration.
        const double seconds = worker->run(1);
        if (seconds < 0) {
            state.SkipWithError("the Node worker failed");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

// Runs during static initialisation, so the benchmarks are known before the library runs them;
// setups and workers wait until a benchmark asks for them.
const bool registered = [] {
    benchmark::RegisterBenchmark("push/ours", pushOurs, 1)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("push/antelope", pushAntelope, 1)->UseManualTime()->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("push_hundred/ours", pushOurs, 100)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("push_hundred/antelope", pushAntelope, 100)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    return true;
}();

} // namespace
