/*
 * Serves made-up table and history pages from row texts held in memory, and times long reads of
 * them in two ways: through the application's own widgets, and through a plain loop that fetches
 * and parses page after page. longReadAnswer is the serving side and picks a reply by the
 * request's path. Each timed run finishes its set-up first, then starts a clock and a LoopStall,
 * lets the event loop turn until the last data is in, and reports the seconds and the longest
 * stall. prepareLongReads has to run before the timing, or the first page served also pays for
 * building all the texts. The large reply is handed straight to its panel, without a server.
 */
#include "LongReads.h"

#include "LoopStall.h"
#include "Protocol/EndpointPaths.h"
#include "Wallet/EOSWalletManager.h"
#include "ui/AccountFrame.h"
#include "ui/JsonView.h"
#include "ui/OutputFrame.h"
#include "ui/Settings.h"
#include "ui/TableFrame.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QUrlQuery>

#include <chrono>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Must not exceed the 1000 that historyPageReply allows for a limit: historyAnchor moves skip on
// by this number, so a shorter page would leave actions out.
constexpr int historyPage = 1000;
// Ten minutes, counted over a whole run and not for each page.
constexpr int waitLimitMs = 600000;
const QString account = QStringLiteral("alice");

// Rows of an ordinary contract table, about 110 bytes each in compact JSON.
const std::vector<QByteArray>& tableRowTexts()
{
    // A row's place in the vector is also its id, so tablePage can use its bounds as indexes.
    static const std::vector<QByteArray> texts = [] {
        std::vector<QByteArray> rows;
        rows.reserve(longTableRows);
        for (int i = 0; i < longTableRows; ++i)
            rows.push_back("{\"id\":" + QByteArray::number(i) + ",\"owner\":\"owner" + QByteArray::number(i) +
                "\",\"balance\":\"1.0000 SYS\",\"data\":{\"memo\":\"m\",\"list\":[1,2,3]}}");
        return rows;
    }();
    return texts;
}

// A page from lower_bound, as today's nodes give it: next_key is the next
// primary key in decimal, empty after the last page.
QByteArray tablePage(const QByteArray& body)
{
    const QJsonObject request = QJsonDocument::fromJson(body).object();
    // An empty or missing lower_bound converts to 0, which makes it the first page. With
    // lower_bound "500" and limit 200 the page holds rows 500 to 699, and next_key is "700" if
    // more rows follow.
    const int from = qBound(0, request.value("lower_bound").toString().toInt(), longTableRows);
    // At least one row is taken, so a request without a limit still moves forward.
    const int to = qMin(longTableRows, from + qMax(1, request.value("limit").toInt()));
    QByteArray page = "{\"rows\":[";
    for (int i = from; i < to; ++i) {
        if (i > from)
            page += ',';
        page += tableRowTexts()[size_t(i)];
    }
    const bool more = to < longTableRows;
    return page + "],\"more\":" + (more ? "true" : "false") + ",\"next_key\":\"" +
        (more ? QByteArray::number(to) : QByteArray()) + "\"}";
}

// Pads on the left to the 64 hex digits of a 32-byte id: 255 becomes 62 zeros and "ff".
QByteArray hex64(qint64 seed)
{
    return QByteArray::number(seed, 16).rightJustified(64, '0');
}

// Action number n of the account's history, newest first, in Hyperion v2's
// form.
QByteArray historyAction(int n)
{
    // Turns the newest-first position into a sequence that grows with time: n = 0 gets
    // longHistoryActions and the last action gets 1.
    const int sequence = longHistoryActions - n;
    // A hundred actions share each second. Sequence 6150 is second 61, so minute 6150 / 6000 = 1
    // and second 61 % 60 = 1, written 00:01:01.500.
    const QByteArray time = "\"2026-12-01T00:" + QByteArray::number(sequence / 6000 % 60).rightJustified(2, '0') + ":" +
        QByteArray::number(sequence / 100 % 60).rightJustified(2, '0') + ".500\"";
    const QByteArray block = QByteArray::number(1000 + sequence);
    return "{\"@timestamp\":" + time + ",\"timestamp\":" + time + ",\"block_num\":" + block + ",\"block_id\":\"" +
        hex64(sequence * 7) + "\",\"trx_id\":\"" + hex64(sequence * 13) +
        "\",\"act\":{\"account\":\"eosio.token\",\"name\":\"transfer\",\"authorization\":[{\"actor\":\"alice\","
        "\"permission\":\"active\"}],\"data\":{\"from\":\"alice\",\"to\":\"bob\",\"quantity\":\"1.0000 SYS\","
        "\"memo\":\"payment " +
        QByteArray::number(sequence) +
        "\"}},\"receipts\":[{\"receiver\":\"eosio.token\",\"global_sequence\":" + QByteArray::number(5000 + sequence) +
        ",\"recv_sequence\":" + QByteArray::number(sequence) +
        ",\"auth_sequence\":[{\"account\":\"alice\",\"sequence\":" + QByteArray::number(sequence) +
        "}]}],\"cpu_usage_us\":120,\"net_usage_words\":16,\"account_ram_deltas\":[],\"global_sequence\":" +
        QByteArray::number(5000 + sequence) +
        ",\"producer\":\"eosio\",\"parent\":0,\"action_ordinal\":1,\"creator_action_ordinal\":0,\"signatures\":["
        "\"SIG_K1_KfQ57wLFFiPR85zjuQyZsn7hK3jRicHXg4qETxLgVhutrSsAU8Dcs8ZXJiYf5uAwVxfrRkmQNWuwPfGvJvTSRsb8fsrWNR"
        "\"]}";
}

// Made once, as the table's rows are, so that serving a page costs both
// sides little.
const std::vector<QByteArray>& historyActionTexts()
{
    static const std::vector<QByteArray> texts = [] {
        std::vector<QByteArray> actions;
        actions.reserve(longHistoryActions);
        for (int n = 0; n < longHistoryActions; ++n)
            actions.push_back(historyAction(n));
        return actions;
    }();
    return texts;
}

QByteArray historyPageReply(const QByteArray& target)
{
    // The target is only a path and query; the made-up host in front makes it a full URL that QUrl
    // can split.
    const QUrlQuery query(QUrl::fromEncoded("http://x" + target));
    const int skip = qMax(0, query.queryItemValue("skip").toInt());
    // A missing limit converts to 0 and is raised to 1; anything above 1000 is cut to 1000.
    const int limit = qBound(1, query.queryItemValue("limit").toInt(), 1000);
    QByteArray page = "{\"query_time_ms\":1,\"cached\":false,\"lib\":0,\"total\":{\"value\":" +
        QByteArray::number(longHistoryActions) +
        ",\"relation\":\"eq\"},\"last_indexed_block\":101000,\"last_indexed_block_time\":"
        "\"2026-12-01T01:00:00.000\",\"actions\":[";
    // A skip at or past the end runs no iteration and gives an empty actions list, with the total
    // still filled in.
    for (int n = skip; n < qMin(longHistoryActions, skip + limit); ++n) {
        if (n > skip)
            page += ',';
        page += historyActionTexts()[size_t(n)];
    }
    return page + "]}";
}

Settings settingsFor(int port)
{
    Settings settings;
    settings.base_url = QStringLiteral("127.0.0.1");
    settings.url_port = QString::number(port);
    return settings;
}

// Runs the event loop until done says so, a little after each event that
// may have brought the end; false past the time limit.
bool runUntil(QEventLoop& loop)
{
    bool inTime = true;
    QTimer limit;
    limit.setSingleShot(true);
    // The timer is local, so once this function returns it can no longer fire into the captured
    // variables.
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
        inTime = false;
        loop.quit();
    });
    limit.start(waitLimitMs);
    // A quit() made before exec() is lost, so callers must arrange for theirs to come while the
    // loop is running.
    loop.exec();
    return inTime;
}

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Fetches page after page, each asked for from the one before, and parses
// each with QJsonDocument; the next request is what next says of the
// document, none when it gives an empty request.
using NextRequest = std::function<QNetworkRequest(const QJsonDocument& page, QByteArray* body, bool* more)>;

// The first request is built before the clock starts. After that each finished reply is parsed and
// passed to next, whose request is sent only while it leaves more set. The run is ok only if next
// reports the end; a reply that does not parse, or the time limit, leaves it false.
LongRun fetchPages(const NextRequest& next)
{
    QNetworkAccessManager network;
    LongRun run;
    QEventLoop loop;
    QByteArray body;
    bool more = true;
    // The null document tells next that there is no earlier page.
    QNetworkRequest request = next(QJsonDocument(), &body, &more);
    std::function<void()> send;
    // A std::function, so that the reply's handler can call it again for the next page. It
    // captures locals by reference, which holds because the loop runs inside this function.
    send = [&] {
        // A null body means GET; any other body is posted.
        QNetworkReply* reply = body.isNull() ? network.get(request) : network.post(request, body);
        // With loop as the context object, a reply still open at the time limit is disconnected
        // when loop is destroyed, before the network manager goes.
        QObject::connect(reply, &QNetworkReply::finished, &loop, [&, reply] {
            reply->deleteLater();
            const QByteArray data = reply->readAll();
            run.jsonBytes += data.size();
            const QJsonDocument page = QJsonDocument::fromJson(data);
            if (page.isNull()) {
                loop.quit();
                return;
            }
            request = next(page, &body, &more);
            if (!more) {
                run.ok = true;
                loop.quit();
                return;
            }
            send();
        });
    };
    LoopStall stall;
    const auto start = Clock::now();
    stall.start();
    send();
    // The result can be ignored, as run.ok is set only by the handler that saw the last page.
    runUntil(loop);
    run.seconds = secondsSince(start);
    run.longestStallMs = stall.longestMs();
    return run;
}

} // namespace

QByteArray longReadAnswer(const QByteArray& target, const QByteArray& body)
{
    // Compared by prefix, since a target may carry a query after its path. Any other path gets an
    // empty object.
    if (target.startsWith(Endpoint::getTableRows.toLatin1()))
        return tablePage(body);
    if (target.startsWith(Endpoint::hyperionV2Actions.toLatin1()))
        return historyPageReply(target);
    return "{}";
}

void prepareLongReads()
{
    tableRowTexts();
    historyActionTexts();
}

const QByteArray& largeReply()
{
    static const QByteArray bytes = [] {
        QByteArray json = "{\"rows\":[";
        json.reserve(int(largeReplyBytes + 1000));
        // Stops at the first row that reaches largeReplyBytes, so the reply is over that size by
        // less than a row and the closing text. The extra 1000 bytes reserved leave room for both.
        for (int i = 0; json.size() < largeReplyBytes; ++i) {
            if (i > 0)
                json += ',';
            json += "{\"id\":" + QByteArray::number(i) + ",\"owner\":\"account" + QByteArray::number(i) +
                "\",\"memo\":\"" + QByteArray(90, 'm') + "\",\"balance\":\"" + QByteArray::number(i) +
                ".0000 SYS\",\"ok\":" + (i % 2 == 0 ? "true" : "false") + "}";
        }
        return json + "],\"more\":true}";
    }();
    return bytes;
}

// Works the page as a user would, finding its widgets by object name, so those names must match
// the page's own.
LongRun allRowsOurs(int port, const BeforeStart& starting)
{
    const Settings settings = settingsFor(port);
    TableFrame page(settings);
    page.resize(1200, 800);
    page.show();
    page.findChild<QLineEdit*>("lineEditCode")->setText("bigtable");
    page.findChild<QLineEdit*>("lineEditScope")->setText("bigtable");
    page.findChild<QLineEdit*>("lineEditTableName")->setText("rows");
    page.findChild<QSpinBox*>("spinBoxLimit")->setValue(longTablePage);
    // A spin box clamps what it is given. Its range must admit longTableRows, or the row count
    // waited for below is never reached and the run ends at the time limit.
    page.findChild<QSpinBox*>("spinBoxMostRows")->setValue(longTableRows);
    auto* view = page.findChild<QTableView*>("tableViewRows");
    // Lets the first show and layout finish before the clock starts.
    QCoreApplication::processEvents();

    LongRun run;
    QEventLoop loop;
    // Run after each reset or insertion. The quit is queued with a zero timer, so the other
    // receivers of the same signal finish their work first.
    const auto check = [&] {
        if (view->model()->rowCount() == longTableRows)
            QTimer::singleShot(0, &loop, &QEventLoop::quit);
    };
    QObject::connect(view->model(), &QAbstractItemModel::modelReset, &loop, check);
    QObject::connect(view->model(), &QAbstractItemModel::rowsInserted, &loop, check);
    if (starting)
        starting();
    LoopStall stall;
    const auto start = Clock::now();
    stall.start();
    page.findChild<QPushButton*>("pushButtonAllRows")->click();
    run.ok = runUntil(loop);
    // repaint() paints at once, so the drawing of the rows is part of the measured time.
    view->viewport()->repaint();
    run.seconds = secondsSince(start);
    run.longestStallMs = stall.longestMs();
    run.jsonBytes = 0;
    // The bytes are counted after the clock has stopped, by building again the pages that steps of
    // longTablePage ask for.
    for (int from = 0; from < longTableRows; from += longTablePage)
        run.jsonBytes += tablePage("{\"lower_bound\":\"" + QByteArray::number(from) +
            "\",\"limit\":" + QByteArray::number(longTablePage) + "}")
                             .size();
    return run;
}

LongRun allRowsAnchor(int port)
{
    const QUrl url(QString("http://127.0.0.1:%1%2").arg(port).arg(Endpoint::getTableRows));
    return fetchPages([url](const QJsonDocument& page, QByteArray* body, bool* more) {
        // For the first, null page this object is empty, so next_key gives an empty lower_bound
        // and reading starts at row 0. After the last page a request is still built, but
        // fetchPages drops it.
        const QJsonObject reply = page.object();
        *more = page.isNull() || reply.value("more").toBool();
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        *body =
            QJsonDocument(QJsonObject {{"code", "bigtable"}, {"scope", "bigtable"}, {"table", "rows"}, {"json", true},
                              {"limit", longTablePage}, {"lower_bound", reply.value("next_key").toString()}})
                .toJson();
        return request;
    });
}

LongRun historyOurs(int port)
{
    const Settings settings = settingsFor(port);
    EOSWalletManager wallets;
    AccountFrame page(settings, wallets);
    page.resize(1200, 800);
    page.show();
    page.findChild<QTabWidget*>("tabWidget")->setCurrentWidget(page.findChild<QWidget*>("tabGetTransaction"));
    page.findChild<QLineEdit*>("lineEditGetTransactions")->setText(account);
    auto* view = page.findChild<QTableView*>("tableViewTransactions");
    auto* pageLabel = page.findChild<QLabel*>("labelTransactionsPage");
    QCoreApplication::processEvents();

    LongRun run;
    QEventLoop loop;
    // Ends the wait when the model holds exactly the whole history; a read that stops short runs
    // into the time limit.
    QObject::connect(view->model(), &QAbstractItemModel::rowsInserted, &loop, [&] {
        if (view->model()->rowCount() == longHistoryActions)
            QTimer::singleShot(0, &loop, &QEventLoop::quit);
    });
    LoopStall stall;
    const auto start = Clock::now();
    stall.start();
    page.findChild<QPushButton*>("pushButtonTransactionsAll")->click();
    // The row count ends the wait, but the run counts as ok only if the page's label also says
    // that all actions were read.
    run.ok = runUntil(loop) && pageLabel->text() == QString("All %1 action(s)").arg(longHistoryActions);
    view->viewport()->repaint();
    run.seconds = secondsSince(start);
    run.longestStallMs = stall.longestMs();
    return run;
}

LongRun historyAnchor(int port)
{
    const QString url = QString("http://127.0.0.1:%1%2").arg(port).arg(Endpoint::hyperionV2Actions);
    // Starts one page below zero because each call adds a page first, so the first request has
    // skip 0. With a total of 2500 the requests use 0, 1000 and 2000; the next value, 3000, is
    // past the total and ends the run.
    int skip = -historyPage;
    // Capturing skip by reference is sound because fetchPages does not return until the run is
    // over.
    return fetchPages([url, &skip](const QJsonDocument& page, QByteArray* body, bool* more) {
        skip += historyPage;
        *more = page.isNull() || page.object().value("total").toObject().value("value").toInt() > skip;
        *body = QByteArray();
        QUrl pageUrl(url);
        pageUrl.setQuery(QString("account=%1&limit=%2&skip=%3").arg(account).arg(historyPage).arg(skip));
        return QNetworkRequest(pageUrl);
    });
}

LongRun largeReplyOurs(const QByteArray& reply, const BeforeStart& starting)
{
    OutputFrame panel;
    panel.resize(900, 800);
    panel.show();
    // Requests are numbered from 0 here, while the box's object name counts from 1.
    panel.setRequestOutput(0, "get_table_rows", "{\"code\": \"bigtable\"}");
    auto* box = panel.findChild<JsonView*>("textEditResponse_1");
    QCoreApplication::processEvents();

    LongRun run;
    QEventLoop loop;
    bool shown = false;
    // Changes that leave the box empty are ignored, so clearing it does not end the wait.
    QObject::connect(box, &QPlainTextEdit::textChanged, &loop, [&] {
        shown = !box->document()->isEmpty();
        if (shown)
            QTimer::singleShot(0, &loop, &QEventLoop::quit);
    });
    if (starting)
        starting();
    LoopStall stall;
    const auto start = Clock::now();
    stall.start();
    panel.setResponseOutput(0, reply);
    // The text may already be set within setResponseOutput. Then shown is true and the loop is not
    // entered; otherwise the loop waits for the change.
    run.ok = shown || runUntil(loop);
    panel.repaint();
    run.seconds = secondsSince(start);
    run.longestStallMs = stall.longestMs();
    run.jsonBytes = reply.size();
    return run;
}
