// Replies far larger than a node usually sends, each read in time that grows
// with the reply: the servants merged from get_accounts_by_authorizers at
// two sizes, an ABI of 64k structs that each have a base, a table row of
// 400,000 members set into the Get Table page's view, and a 10 MB reply
// shown in a reply box. Each is held against Qt's parse of the same bytes,
// or against itself at a tenth of the size.
#include "Chain/Abi.h"
#include "Jobs/HistorySources.h"
#include "Jobs/TableRows.h"
#include "ui/JsonView.h"
#include "ui/SampledColumns.h"
#include "ui/TableRowsModel.h"

#include "OffscreenApplication.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScrollBar>
#include <QTableView>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// Every account listed twice, once for each of two permissions.
QJsonObject authorizersReply(int accounts)
{
    QJsonArray list;
    for (int i = 0; i < 2 * accounts; ++i)
        list.append(QJsonObject {{"account_name", QString("a%1").arg(i / 2, 7, 10, QChar('0'))}});
    return QJsonObject {{"accounts", list}};
}

void servantsMerge(benchmark::State& state)
{
    const int accounts = int(state.range(0));
    const QJsonObject reply = authorizersReply(accounts);
    for (auto _ : state) {
        const auto page = readHistoryPage(HistorySource::NodeAuthorizers, QByteArray(), reply, 0);
        if (!page || page->servants.size() != accounts) {
            state.SkipWithError("the servants were not merged");
            break;
        }
    }
}

const QByteArray& manyBasesAbi()
{
    static const QByteArray bytes = [] {
        QJsonArray structs;
        for (int i = 0; i < 65536; ++i) {
            structs.append(QJsonObject {{"name", QString("b%1").arg(i)}, {"base", ""}, {"fields", QJsonArray()}});
            structs.append(QJsonObject {{"name", QString("d%1").arg(i)}, {"base", QString("b%1").arg(i)},
                {"fields", QJsonArray {QJsonObject {{"name", "x"}, {"type", "uint8"}}}}});
        }
        return QJsonDocument(QJsonObject {{"version", "eosio::abi/1.1"}, {"structs", structs}}).toJson();
    }();
    return bytes;
}

void manyBasesLoad(benchmark::State& state)
{
    const QJsonObject abi = QJsonDocument::fromJson(manyBasesAbi()).object();
    for (auto _ : state) {
        if (!Abi::fromJson(abi).ok) {
            state.SkipWithError("the ABI did not load");
            break;
        }
    }
}

const QByteArray& wideRowReply()
{
    static const QByteArray bytes = [] {
        QJsonObject row;
        for (int i = 0; i < 400000; ++i)
            row.insert(QString("k%1").arg(i, 6, 10, QChar('0')), i);
        return QJsonDocument(QJsonObject {{"rows", QJsonArray {row}}, {"more", false}}).toJson();
    }();
    return bytes;
}

// What the GUI thread does once the reply has been read off it: the model
// set, the columns sized from their sample and the first screen painted.
void wideTableSetUp(benchmark::State& state)
{
    ensureOffscreenApplication("bench_big_replies");
    const TableReply read = readTableReply(wideRowReply(), 200, JobKnowledge());
    TableRowsModel model;
    QTableView view;
    useUniformRows(&view);
    view.setModel(&model);
    view.resize(900, 600);
    view.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        model.setRows({});
        QCoreApplication::processEvents();
        const auto start = Clock::now();
        model.setRows(read.rows);
        sizeColumnsFromSample(&view);
        view.viewport()->repaint();
        const auto end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (model.columnCount() != 400000) {
            state.SkipWithError("the columns were not set");
            break;
        }
    }
}

const QByteArray& largeReply()
{
    static const QByteArray bytes = [] {
        QJsonArray rows;
        for (int i = 0; i < 60000; ++i)
            rows.append(QJsonObject {{"id", i}, {"owner", "account" + QString::number(i)}, {"memo", QString(90, 'm')},
                {"balance", QString::number(i) + ".0000 SYS"}, {"ok", i % 2 == 0}});
        return QJsonDocument(QJsonObject {{"rows", rows}, {"more", true}}).toJson(QJsonDocument::Compact);
    }();
    return bytes;
}

// Set, painted, scrolled to the middle and folded at the top.
void replyBoxShow(benchmark::State& state)
{
    ensureOffscreenApplication("bench_big_replies");
    JsonView view;
    view.resize(600, 500);
    view.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        view.showJson(QByteArray());
        QCoreApplication::processEvents();
        const auto start = Clock::now();
        view.showJson(largeReply());
        view.repaint();
        QCoreApplication::processEvents();
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() / 2);
        view.repaint();
        view.toggleFold(view.cursorForPosition(QPoint(10, 10)).blockNumber());
        const auto end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

void parse(benchmark::State& state, const QByteArray& (*bytes)())
{
    const QByteArray& json = bytes();
    for (auto _ : state) {
        if (QJsonDocument::fromJson(json).isNull()) {
            state.SkipWithError("the bytes did not parse");
            break;
        }
    }
}

const bool registered = [] {
    benchmark::RegisterBenchmark("servants_merge/ours", servantsMerge)
        ->Arg(10000)
        ->Arg(100000)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("abi_many_bases/ours", manyBasesLoad)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("abi_many_bases/fromjson", parse, manyBasesAbi)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("wide_table/ours", wideTableSetUp)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("wide_table/fromjson", parse, wideRowReply)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("reply_box/ours", replyBoxShow)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("reply_box/fromjson", parse, largeReply)->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
