// Start-up to the main window shown, offscreen, each run in a process of its
// own: Ferrowick against a bare QMainWindow with six empty tabs, in time and
// in peak resident memory.
#include "ChildProcess.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

void startup(benchmark::State& state, const char* executable)
{
    // Ferrowick makes its data folder in the working folder: every run but
    // the first finds it there, as on any start after the first.
    QTemporaryDir folder;
    const std::string path = folder.path().toStdString();
    double peakKiB = 0;
    for (auto _ : state) {
        const ChildRun run = runChild(executable, path, "QT_QPA_PLATFORM", "offscreen");
        if (!run.ok) {
            state.SkipWithError("the launcher did not show its window");
            break;
        }
        state.SetIterationTime(run.seconds);
        peakKiB += double(run.peakResidentKiB);
    }
    state.counters["peak_kib"] = benchmark::Counter(peakKiB, benchmark::Counter::kAvgIterations);
}

const bool registered = [] {
    benchmark::RegisterBenchmark("startup/ours", startup, FERROWICK_STARTUP_FERROWICK)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("startup/bare_window", startup, FERROWICK_STARTUP_BARE)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
