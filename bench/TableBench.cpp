// Showing a 10,000-row get_table_rows reply as the Get Table page does, from
// the reply's bytes to the rows in the model and the view's first screen
// painted: the reply read on a thread of its own (the parse and the rows),
// then the model filled, the columns sized from their sample and the
// visible rows painted. The JSON tab's text is written on another thread
// after that and is not counted. Against Qt's parse of the same bytes,
// which no way of showing them can do without.
#include "Jobs/OffThread.h"
#include "Jobs/TableRows.h"
#include "ui/SampledColumns.h"
#include "ui/TableRowsModel.h"

#include "OffscreenApplication.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTableView>

#include <chrono>

namespace {

constexpr int ROWS = 10000;

using Clock = std::chrono::steady_clock;

// Rows of an ordinary contract table: numbers, names, an asset text and a
// nested object, about 120 bytes each.
const QByteArray& reply()
{
    static const QByteArray bytes = [] {
        QJsonArray rows;
        for (int i = 0; i < ROWS; ++i)
            rows.append(QJsonObject {{"id", i}, {"owner", QString("owner%1").arg(i)}, {"balance", "1.0000 SYS"},
                {"data", QJsonObject {{"memo", "m"}, {"list", QJsonArray {1, 2, 3}}}}});
        return QJsonDocument(QJsonObject {{"rows", rows}, {"more", false}, {"next_key", ""}}).toJson();
    }();
    return bytes;
}

// The page's table, at the size of a laptop's window.
struct Page {
    TableRowsModel model;
    QTableView view;

    Page()
    {
        view.setModel(&model);
        useUniformRows(&view);
        view.resize(900, 600);
        view.show();
        QCoreApplication::processEvents();
    }
};

void showOurs(benchmark::State& state)
{
    ensureOffscreenApplication("bench_table");
    Page page;
    OffThread reader;
    const QByteArray& bytes = reply();
    for (auto _ : state) {
        page.model.setRows({});
        QCoreApplication::processEvents();

        const auto start = Clock::now();
        TableReply read;
        QEventLoop loop;
        reader.run<TableReply>(
            [&bytes](const StopToken& stop) { return readTableReply(bytes, 200, JobKnowledge(), stop); },
            [&](TableReply reply) {
                read = std::move(reply);
                loop.quit();
            });
        loop.exec();
        page.model.setRows(read.rows);
        sizeColumnsFromSample(&page.view);
        page.view.viewport()->repaint();
        const auto end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (page.model.rowCount() != ROWS) {
            state.SkipWithError("the rows were not shown");
            break;
        }
    }
}

void parseAnchor(benchmark::State& state)
{
    const QByteArray& bytes = reply();
    for (auto _ : state) {
        const auto start = Clock::now();
        const QJsonDocument document = QJsonDocument::fromJson(bytes);
        const auto end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (document.object().value("rows").toArray().size() != ROWS) {
            state.SkipWithError("the reply did not parse");
            break;
        }
    }
}

const bool registered = [] {
    benchmark::RegisterBenchmark("table_show/ours", showOurs)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("table_show/fromjson", parseAnchor)->UseManualTime()->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
