// Start-up to the main window shown, offscreen, each run in a process of its
// own: the ferrowick binary as installed, with an empty data folder, with ten
// and with a hundred wallets of 1,000 keys in it and with a thousand small
// wallets, none unlocked, against a bare QMainWindow with six empty tabs, in
// time and in peak resident memory. The first-paint probe is preloaded into
// both sides alike.
#include "ChildProcess.h"
#include "Crypto/EosKey.h"
#include "Wallet/EOSWallet.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <map>
#include <memory>

namespace {

// A developer's data folder: so many wallets of so many keys each.
struct Holding {
    int wallets;
    int keysPerWallet;
};
constexpr Holding EMPTY {0, 0};
constexpr Holding TEN_WALLETS {10, 1000};
constexpr Holding HUNDRED_WALLETS {100, 1000};
constexpr Holding THOUSAND_WALLETS {1000, 10};
const QString PASSWORD = "PW5KQwrPbwdL6PhXujxW37FSSQZ1JiwsST4cqQzDeyXtP79zkvFD3";

// scripts/bench points FERROWICK_BINARY at the installed binary; a run
// without it takes the one in the build tree.
std::string ferrowickBinary()
{
    const char* installed = std::getenv("FERROWICK_BINARY");
    return installed && *installed ? installed : FERROWICK_BUILT_BINARY;
}

// Fills the data folder Ferrowick reads at start-up with locked wallets.
// One wallet is made and copied: each file is its own wallet to Ferrowick,
// and making 100,000 keys would take the run far longer than measuring it.
bool writeWallets(const QString& folder, Holding holding)
{
    if (folder.isEmpty())
        return false;
    const QString data = folder + "/data";
    if (!QDir().mkpath(data))
        return false;
    if (holding.wallets == 0)
        return true;
    EOSWallet wallet;
    wallet.setPassword(PASSWORD);
    wallet.unlock(PASSWORD);
    const QString first = data + "/wallet0.wallet";
    wallet.setWalletFilePath(first);
    for (int k = 0; k < holding.keysPerWallet; ++k)
        wallet.importKey(eos_key());
    if (!wallet.saveFile(QString()))
        return false;
    for (int w = 1; w < holding.wallets; ++w) {
        if (!QFile::copy(first, data + QString("/wallet%1.wallet").arg(w)))
            return false;
    }
    return true;
}

// Working folders kept for the whole run, each filled once. Ferrowick makes
// its data folder in the working folder: every run but the first finds it
// there, as on any start after the first. Empty when it could not be made.
QString workingFolder(Holding holding)
{
    struct Folder {
        QTemporaryDir dir;
        bool written = false;
    };
    static std::map<int, std::unique_ptr<Folder>> byHolding;
    std::unique_ptr<Folder>& folder = byHolding[holding.wallets * 100000 + holding.keysPerWallet];
    if (!folder) {
        folder = std::make_unique<Folder>();
        folder->written = writeWallets(folder->dir.path(), holding);
    }
    return folder->written ? folder->dir.path() : QString();
}

void startup(benchmark::State& state, const std::string& executable, Holding holding)
{
    const QString folder = workingFolder(holding);
    if (folder.isEmpty()) {
        state.SkipWithError("the working folder could not be made");
        return;
    }
    const Environment environment {{"QT_QPA_PLATFORM", "offscreen"}, {"LD_PRELOAD", FERROWICK_FIRST_PAINT_PROBE}};
    double peakKiB = 0;
    for (auto _ : state) {
        const ChildRun run = runChild(executable, folder.toStdString(), environment);
        if (!run.ok) {
            state.SkipWithError("the window was not shown");
            break;
        }
        state.SetIterationTime(run.seconds);
        peakKiB += double(run.peakResidentKiB);
    }
    state.counters["peak_kib"] = benchmark::Counter(peakKiB, benchmark::Counter::kAvgIterations);
}

void registerStartup(const char* name, const std::string& executable, Holding holding)
{
    benchmark::RegisterBenchmark(name, startup, executable, holding)->UseManualTime()->Unit(benchmark::kMillisecond);
}

const bool registered = [] {
    registerStartup("startup/ours", ferrowickBinary(), EMPTY);
    registerStartup("startup_ten_wallets/ours", ferrowickBinary(), TEN_WALLETS);
    registerStartup("startup_hundred_wallets/ours", ferrowickBinary(), HUNDRED_WALLETS);
    registerStartup("startup_thousand_wallets/ours", ferrowickBinary(), THOUSAND_WALLETS);
    registerStartup("startup/bare_window", std::string(FERROWICK_STARTUP_BARE), EMPTY);
    return true;
}();

} // namespace
