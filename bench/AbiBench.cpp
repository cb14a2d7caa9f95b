// Packing action arguments by the contract's ABI, as the Push page does
// before it signs: an eosio.token transfer, and an action with every
// built-in type, against the same packing with the Antelope library in
// Node. Both sides hold the ABI loaded and the arguments as JSON values;
// the library resolves the ABI's types on every call, as its callers do.
#include "BenchPool.h"
#include "Chain/AbiSerializer.h"
#include "NodeWorker.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

// Cases of each kind, so the pool file ends up with 128 entries.
constexpr int POOL_SIZE = 64;

// A file that cannot be opened reads as empty bytes. These parse to an empty object or array, so
// the setup carries on and does not stop here.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString name()
{
    return QString::fromStdString(randomName());
}

QString amount()
{
    // The second number is padded to four digits, which keeps the precision of the SYS amounts
    // constant: draws leaving 42 and 7 give "42.0007 SYS".
    return QString("%1.%2 SYS").arg(benchRandom()() % 1000000).arg(benchRandom()() % 10000, 4, 10, QChar('0'));
}

QJsonObject transfer()
{
    // A braced list is evaluated from left to right, so the draws keep one order and the fixed
    // seed gives the same transfers on each run. The memo is 0 to 39 characters long.
    return {
        {"from", name()}, {"to", name()}, {"quantity", amount()}, {"memo", QString(int(benchRandom()() % 40), 'm')}};
}

// The row of every built-in type in rows.json, with its numbers, names
// and amounts varied.
QJsonObject everything(const QJsonObject& row)
{
    // Starts from a copy, so members that are not overwritten below keep the row's values.
    QJsonObject args = row;
    // The 32-bit value fits a JSON number exactly. The 64-bit ones below go as strings, since a
    // number read as a double is exact only up to 2^53.
    args["u32"] = qint64(benchRandom()() % 4294967296u);
    args["u64"] = QString::number(benchRandom()());
    // Draws of 2^63 and more turn negative in the cast, so both signs occur: 2^64 - 1 becomes
    // "-1".
    args["i64"] = QString::number(qint64(benchRandom()()));
    args["n"] = name();
    args["a"] = amount();
    args["s"] = QString(int(benchRandom()() % 40), 's');
    return args;
}

struct AbiCase {
    QString abi;
    QString action;
    QJsonObject args;
};

// Everything both sides need, built once. The temporary folder is a member so that the pool file
// in it lasts as long as the setup and is removed with it.
struct AbiSetup {
    QTemporaryDir folder;
    Abi token;
    Abi test;
    std::vector<AbiCase> transfers;
    std::vector<AbiCase> everythings;
    QString poolFile;

    AbiSetup()
    {
        token =
            Abi::fromJson(QJsonDocument::fromJson(readFile(FERROWICK_DEVNODE_DIR "/abi/eosio.token.abi.json")).object())
                .abi;
        test = Abi::fromJson(QJsonDocument::fromJson(readFile(FERROWICK_ABI_TEST_DIR "/test.abi.json")).object()).abi;
        QJsonObject row;
        for (const QJsonValue& r : QJsonDocument::fromJson(readFile(FERROWICK_ABI_TEST_DIR "/rows.json")).array()) {
            // With several rows of this type the last one wins. With none, the row stays empty and
            // the cases hold only the varied members.
            if (r["type"] == "everything")
                row = r["json"].toObject();
        }
        QJsonArray pool;
        for (int i = 0; i < POOL_SIZE; ++i) {
            transfers.push_back({"token", "transfer", transfer()});
            everythings.push_back({"test", "everything", everything(row)});
            // The pointers are used before the next push_back could move the elements. Both kinds
            // share one file by turns, and each entry carries its ABI and action to tell them
            // apart.
            for (const AbiCase* c : {&transfers.back(), &everythings.back()})
                pool.append(QJsonObject {{"abi", c->abi}, {"action", c->action}, {"args", c->args}});
        }
        poolFile = folder.filePath("pool.json");
        QFile file(poolFile);
        // The file is closed when the constructor ends, so its contents are written out before
        // setup() returns and a worker can be given the path.
        if (file.open(QIODevice::WriteOnly))
            file.write(QJsonDocument(pool).toJson());
    }

    const Abi& abiOf(const AbiCase& c) const { return c.abi == "token" ? token : test; }
};

// Built on the first call, so registering the benchmarks reads no files and draws no random
// values.
AbiSetup& setup()
{
    static AbiSetup shared;
    return shared;
}

// The member pointer picks the pool to run, so one function serves both actions.
void packOurs(benchmark::State& state, std::vector<AbiCase> AbiSetup::*cases)
{
    AbiSetup& shared = setup();
    const std::vector<AbiCase>& pool = shared.*cases;
    // Packs the whole pool once before timing. A case that fails is reported with its error, not
    // measured as a quick call, and the timed loop needs no check.
    for (const AbiCase& c : pool) {
        const AbiPacked packed = abiPackAction(shared.abiOf(c), c.action, c.args);
        if (!packed.ok) {
            state.SkipWithError(qPrintable(packed.error));
            return;
        }
    }
    PoolCursor cursor(pool.size());
    for (auto _ : state) {
        const AbiCase& c = pool[cursor.next()];
        benchmark::DoNotOptimize(abiPackAction(shared.abiOf(c), c.action, c.args));
    }
}

void packAntelope(benchmark::State& state, const char* action)
{
    // The library may call this function several times while it settles on an iteration count. The
    // static map keeps one worker per action through those calls, so Node loads and warms up once
    // for each. A worker that did not start stays in the map too and is not tried again.
    static std::map<std::string, std::unique_ptr<NodeWorker>> workers;
    std::unique_ptr<NodeWorker>& worker = workers[action];
    if (!worker)
        worker = std::make_unique<NodeWorker>(std::vector<std::string> {FERROWICK_NODE, FERROWICK_ABI_ANCHOR,
            FERROWICK_DEVNODE_DIR, FERROWICK_ABI_TEST_DIR, setup().poolFile.toStdString(), action});
    if (!worker->ready()) {
        state.SkipWithError("the Node worker did not start (node, devnode/node_modules?)");
        return;
    }
    for (auto _ : state) {
        // One job per iteration, timed by the worker itself. With UseManualTime the benchmark
        // takes this figure, so the trip through the pipes is not counted.
        const double seconds = worker->run(1);
        if (seconds < 0) {
            state.SkipWithError("the Node worker failed");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

// Registration is a side effect of initialising this constant. The last argument of each call is
// handed on to the benchmark function.
const bool registered = [] {
    benchmark::RegisterBenchmark("abi_transfer/ours", packOurs, &AbiSetup::transfers)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("abi_transfer/antelope", packAntelope, "transfer")
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("abi_every_type/ours", packOurs, &AbiSetup::everythings)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("abi_every_type/antelope", packAntelope, "everything")
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    return true;
}();

} // namespace
