/*
 * Builds get_table_rows requests, sends them and passes the rows on, for one page or for page
 * after page. Both starts go through run, which resets the state and sends the first page; each
 * reply then goes from replied to a reader thread and comes back to read, which asks for the next
 * page or ends the job. That path shares current, the request of the page under way, and held, the
 * rows gathered so far when all pages are read.
 */
#include "Jobs/TableQuery.h"

#include "Jobs/NodeReply.h"
#include "Protocol/EndpointPaths.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

// The other bound stays, so the range only shrinks from the end it is read from. With bounds "a"
// and "z" and next key "m", the next request covers "m" to "z", or "a" to "m" in reverse.
TableRequest TableRequest::after(const QString& nextKey) const
{
    TableRequest next = *this;
    (reverse ? next.upperBound : next.lowerBound) = nextKey;
    return next;
}

QByteArray TableQuery::requestBody(const TableRequest& request)
{
    QJsonObject body;
    body.insert("json", true);
    body.insert("table_key", QString());
    body.insert("lower_bound", request.lowerBound);
    body.insert("upper_bound", request.upperBound);
    // A limit out of range is brought to the nearest end: 0 is sent as 1, 50000 as 10000.
    body.insert("limit", qBound(1, request.limit, TableRequest::maxLimit));
    body.insert("code", request.code);
    body.insert("scope", request.scope);
    body.insert("table", request.table);
    // Only what differs from a node's defaults, so that the first rows by
    // the primary key are asked for as every node has always taken them.
    if (request.indexPosition > 1)
        body.insert("index_position", QString::number(request.indexPosition));
    if (request.sendsKeyType())
        body.insert("key_type", request.keyType);
    if (request.reverse)
        body.insert("reverse", true);
    if (request.showPayer)
        body.insert("show_payer", true);
    return QJsonDocument(body).toJson(QJsonDocument::Indented);
}

QByteArray TableQuery::start(const NodeAddress& node, const TableRequest& request)
{
    return run(node, request, false);
}

QByteArray TableQuery::startAll(const NodeAddress& node, const TableRequest& request)
{
    return run(node, request, true);
}

QByteArray TableQuery::run(const NodeAddress& node, const TableRequest& request, bool allPages)
{
    // Raised before anything is sent, so that read can tell when a rowsRead handler has begun
    // another query.
    ++runs;
    current = request;
    all = allPages;
    held = TableRows();
    begin(node);
    return sendPage();
}

QByteArray TableQuery::sendPage()
{
    // A copy, so that the cut limit of a last page never reaches current. With mostRows 10000 and
    // a limit of 3000, the fourth page asks for 1000 when no rows came twice. The difference stays
    // above zero because read asks for another page only while fewer than mostRows are held.
    TableRequest page = current;
    if (all)
        page.limit = qMin(page.limit, mostRows() - rowsHeld());
    const QByteArray body = requestBody(page);
    emit requestSent(0, "get_table_rows", body);
    post(node().url(Endpoint::getTableRows), body, "get_table_rows",
        [this](int status, const QByteArray& data) { replied(status, data); });
    return body;
}

void TableQuery::replied(int status, const QByteArray& data)
{
    // What the reader needs is gathered here and captured by value, so the work on its thread
    // touches no member of the job.
    const JobKnowledge known = knowledge("get_table_rows");
    const QString noReply = data.isEmpty() ? lastFailure() : QString();
    readOffThread<TableReply>(
        [data, status, known, noReply](const StopToken& stop) {
            TableReply reply = readTableReply(data, status, known, stop);
            if (!noReply.isEmpty())
                reply.reason = shortReason("No reply: " + noReply + ".");
            return reply;
        },
        [this](TableReply reply) { read(std::move(reply)); });
    // Reported once the reader runs: a start from here drops it.
    emit replyReceived(0, data);
}

void TableQuery::read(TableReply reply)
{
    const int run = runs;
    if (reply.ok && all) {
        // Taken before the page is added, since held grows in the next step.
        reply.rowsBefore = rowsHeld();
        if (!repeatsPage(reply))
            hold(reply.rows);
        reply.rows = held;
    }
    // Failed replies are passed on too, before fail ends the job.
    emit rowsRead(reply);
    // A query started from rowsRead is the one running now.
    if (run != runs)
        return;
    if (!reply.ok) {
        fail("get_table_rows", reply.reason);
        return;
    }
    if (all && reply.more && rowsHeld() < mostRows()) {
        const QString problem = nextPageProblem(reply);
        if (!problem.isEmpty()) {
            fail("get_table_rows", problem);
            return;
        }
        current = current.after(reply.nextKey);
        sendPage();
        return;
    }
    // Reached for a single page, for the last page, and also when mostRows are held though the
    // node has more.
    finish(JobResult::success());
}

void TableQuery::hold(const TableRows& page)
{
    // The first page is taken as it is, sharing its bytes.
    if (held.rows.isEmpty() && held.columns.isEmpty()) {
        held = page;
        return;
    }
    // The names in page.columns are distinct already, so seen need not grow in the loop.
    QSet<QString> seen(held.columns.cbegin(), held.columns.cend());
    for (const QString& column : page.columns) {
        if (!seen.contains(column))
            held.columns.append(column);
    }
    // A primary key belongs to one row, so only pages of a secondary index can bring rows again.
    const int again = current.indexPosition > 1 ? heldAgain(page.rows) : 0;
    held.rows.append(page.rows, again);
}

int TableQuery::heldAgain(const TableRowList& page) const
{
    // Tries the longest overlap first. With A B C held and a page of B C D, a run of 3 fails on A
    // against B, a run of 2 matches B C, and hold adds only D.
    for (int run = qMin(page.size(), held.rows.size()); run > 0; --run) {
        const int from = held.rows.size() - run;
        bool same = true;
        for (int row = 0; row < run && same; ++row)
            same = held.rows.textAt(from + row) == page.textAt(row);
        if (same)
            return run;
    }
    return 0;
}

bool TableQuery::repeatsPage(const TableReply& reply) const
{
    return reply.more && !reply.nextKey.isEmpty() &&
        reply.nextKey == (current.reverse ? current.upperBound : current.lowerBound);
}

QString TableQuery::nextPageProblem(const TableReply& reply) const
{
    // Has to come first: repeatsPage answers false for an empty key, which would pass as no
    // problem.
    if (reply.nextKey.isEmpty())
        return QStringLiteral("The node says more rows follow but gives no next_key to read them from.");
    if (repeatsPage(reply))
        return QString("The node gives the page from key %1 again: more rows share that key than a page "
                       "holds. Raise the limit to read past them.")
            .arg(reply.nextKey);
    return QString();
}
