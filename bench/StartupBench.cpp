// Start-up to the main window shown, offscreen, each run in a process of its
// own: the ferrowick binary as installed, with an empty data folder and with
// ten wallets of 1,000 keys in it, against a bare QMainWindow with six empty
// tabs, in time and in peak resident memory. The first-paint probe is
// preloaded into both sides alike.
#include "ChildProcess.h"
#include "Crypto/EosKey.h"
#include "Wallet/EOSWallet.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

constexpr int WALLETS = 10;
constexpr int KEYS_PER_WALLET = 1000;
const QString PASSWORD = "PW5KQwrPbwdL6PhXujxW37FSSQZ1JiwsST4cqQzDeyXtP79zkvFD3";

// scripts/bench points FERROWICK_BINARY at the installed binary; a run
// without it takes the one in the build tree.
std::string ferrowickBinary()
{
    const char* installed = std::getenv("FERROWICK_BINARY");
    return installed && *installed ? installed : FERROWICK_BUILT_BINARY;
}

// Fills the data folder Ferrowick reads at start-up with locked wallets.
bool writeWallets(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    const QString data = folder + "/data";
    if (!QDir().mkpath(data))
        return false;
    for (int w = 0; w < WALLETS; ++w) {
        EOSWallet wallet;
        wallet.setPassword(PASSWORD);
        wallet.unlock(PASSWORD);
        wallet.setWalletFilePath(data + QString("/wallet%1.wallet").arg(w));
        for (int k = 0; k < KEYS_PER_WALLET; ++k)
            wallet.importKey(eos_key());
        if (!wallet.saveFile(QString()))
            return false;
    }
    return true;
}

// Working folders kept for the whole run, the wallets written once.
// Ferrowick makes its data folder in the working folder: every run but the
// first finds it there, as on any start after the first.
QString workingFolder(bool withWallets)
{
    static QTemporaryDir empty, full;
    static const bool written = writeWallets(full.path());
    if (!withWallets)
        return empty.path();
    return written ? full.path() : QString();
}

void startup(benchmark::State& state, const std::string& executable, bool withWallets)
{
    const QString folder = workingFolder(withWallets);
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

const bool registered = [] {
    benchmark::RegisterBenchmark("startup/ours", startup, ferrowickBinary(), false)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("startup_ten_wallets/ours", startup, ferrowickBinary(), true)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("startup/bare_window", startup, std::string(FERROWICK_STARTUP_BARE), false)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
