// Loading a large ABI, as the Push page does with a get_abi reply: the text
// parsed and every type resolved, against Qt's parse of the same text alone.
// 64k structs, about 6 MB of text, each but the first holding an optional
// one of a quarter its number: resolving follows names across the whole
// table, eight structs deep at most, within the nesting an ABI may have.
#include "Chain/Abi.h"

#include <benchmark/benchmark.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr int STRUCTS = 65536;

QByteArray largeAbi()
{
    QJsonArray structs;
    for (int i = 0; i < STRUCTS; ++i) {
        QJsonArray fields {QJsonObject {{"name", "id"}, {"type", "uint64"}}};
        if (i > 0)
            fields.append(QJsonObject {{"name", "up"}, {"type", QString("r%1?").arg(i / 4)}});
        structs.append(QJsonObject {{"name", QString("r%1").arg(i)}, {"base", ""}, {"fields", fields}});
    }
    const QJsonObject abi {{"version", "eosio::abi/1.1"}, {"types", QJsonArray()}, {"structs", structs},
        {"actions",
            QJsonArray {
                QJsonObject {{"name", "put"}, {"type", QString("r%1").arg(STRUCTS - 1)}, {"ricardian_contract", ""}}}},
        {"tables", QJsonArray()}, {"ricardian_clauses", QJsonArray()}, {"error_messages", QJsonArray()},
        {"abi_extensions", QJsonArray()}, {"variants", QJsonArray()}};
    return QJsonDocument(abi).toJson(QJsonDocument::Compact);
}

const QByteArray& text()
{
    static const QByteArray shared = largeAbi();
    return shared;
}

void loadOurs(benchmark::State& state)
{
    const AbiLoad first = Abi::fromJson(QJsonDocument::fromJson(text()).object());
    if (!first.ok) {
        state.SkipWithError(qPrintable("the ABI did not load: " + first.error));
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(Abi::fromJson(QJsonDocument::fromJson(text()).object()));
    state.SetBytesProcessed(int64_t(state.iterations()) * text().size());
}

void parseOnly(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(text()));
    state.SetBytesProcessed(int64_t(state.iterations()) * text().size());
}

const bool registered = [] {
    benchmark::RegisterBenchmark("abi_load/ours", loadOurs)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("abi_load/fromjson", parseOnly)->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
