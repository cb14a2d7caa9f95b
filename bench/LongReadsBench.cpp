// Long reads, each through the page that makes it and against the same
// bytes fetched and parsed by QJsonDocument alone: every row of a
// 100,000-row table by All rows in pages of 1,000, 100,000 actions of an
// account's history paged through its transactions table, and a 50 MB
// reply shown in the Output panel. Each run of ours reports the longest the
// event loop went without turning (stall_ms); the memory rows run ours in a
// fresh process each time and report its peak resident memory's growth
// over the run (peak_kib) beside the JSON read (json_kib).
#include "ChildProcess.h"
#include "LongReads.h"
#include "LoopbackFixture.h"
#include "OffscreenApplication.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

namespace {

LoopbackFixture& fixture()
{
    static LoopbackFixture served(longReadAnswer);
    static const bool prepared = (prepareLongReads(), true);
    Q_UNUSED(prepared);
    return served;
}

void timed(benchmark::State& state, LongRun (*read)(int port))
{
    ensureOffscreenApplication("bench_long_reads");
    if (fixture().port() == 0) {
        state.SkipWithError("the loopback fixture could not listen");
        return;
    }
    double stall = 0;
    for (auto _ : state) {
        const LongRun run = read(fixture().port());
        if (!run.ok) {
            state.SkipWithError("the read did not end");
            break;
        }
        state.SetIterationTime(run.seconds);
        stall = std::max(stall, run.longestStallMs);
    }
    state.counters["stall_ms"] = stall;
}

void replyShown(benchmark::State& state)
{
    ensureOffscreenApplication("bench_long_reads");
    const QByteArray& reply = largeReply();
    double stall = 0;
    for (auto _ : state) {
        const LongRun run = largeReplyOurs(reply);
        if (!run.ok) {
            state.SkipWithError("the reply was not shown");
            break;
        }
        state.SetIterationTime(run.seconds);
        stall = std::max(stall, run.longestStallMs);
    }
    state.counters["stall_ms"] = stall;
}

void replyParsed(benchmark::State& state)
{
    const QByteArray& reply = largeReply();
    for (auto _ : state) {
        if (QJsonDocument::fromJson(reply).isNull()) {
            state.SkipWithError("the reply did not parse");
            break;
        }
    }
}

// The probe writes "growth-KiB json-bytes" to the file it is given.
void memory(benchmark::State& state, const char* read)
{
    QTemporaryDir folder;
    const QString out = folder.path() + "/figures";
    const Environment environment {
        {"QT_QPA_PLATFORM", "offscreen"}, {"FERROWICK_PROBE_READ", read}, {"FERROWICK_PROBE_OUT", out.toStdString()}};
    double growthKiB = 0;
    double jsonKiB = 0;
    for (auto _ : state) {
        const ChildRun run = runChild(FERROWICK_LONG_READS_PROBE, folder.path().toStdString(), environment);
        QFile figures(out);
        if (!run.ok || !figures.open(QIODevice::ReadOnly)) {
            state.SkipWithError("the probe did not run");
            break;
        }
        const QList<QByteArray> values = figures.readAll().simplified().split(' ');
        state.SetIterationTime(run.seconds);
        growthKiB += values.value(0).toDouble();
        jsonKiB += values.value(1).toDouble() / 1024;
    }
    state.counters["peak_kib"] = benchmark::Counter(growthKiB, benchmark::Counter::kAvgIterations);
    state.counters["json_kib"] = benchmark::Counter(jsonKiB, benchmark::Counter::kAvgIterations);
}

const bool registered = [] {
    using Read = LongRun (*)(int port);
    const Read ourAllRows = [](int port) { return allRowsOurs(port); };
    for (const auto& [name, read] :
        {std::pair<const char*, Read> {"all_rows/ours", ourAllRows}, {"all_rows/fromjson", allRowsAnchor},
            {"history_paged/ours", historyOurs}, {"history_paged/fromjson", historyAnchor}})
        benchmark::RegisterBenchmark(name, timed, read)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("large_reply/ours", replyShown)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("large_reply/fromjson", replyParsed)->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("all_rows_memory/ours", memory, "table")
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("large_reply_memory/ours", memory, "reply")
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
