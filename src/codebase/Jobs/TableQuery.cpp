#include "Jobs/TableQuery.h"

#include "Jobs/NodeReply.h"
#include "Protocol/EndpointPaths.h"

#include <QJsonDocument>
#include <QJsonObject>

QByteArray TableQuery::requestBody(const TableRequest& request)
{
    QJsonObject body;
    body.insert("json", true);
    body.insert("table_key", QString());
    body.insert("lower_bound", QString());
    body.insert("upper_bound", QString());
    body.insert("limit", qBound(1, request.limit, TableRequest::maxLimit));
    body.insert("code", request.code);
    body.insert("scope", request.scope);
    body.insert("table", request.table);
    return QJsonDocument(body).toJson(QJsonDocument::Indented);
}

QByteArray TableQuery::start(const NodeAddress& node, const TableRequest& request)
{
    ++runs;
    const QByteArray body = requestBody(request);
    begin(node);
    emit requestSent(0, "get_table_rows", body);
    post(node.url(Endpoint::getTableRows), body, "get_table_rows",
        [this](int status, const QByteArray& data) { replied(status, data); });
    return body;
}

void TableQuery::replied(int status, const QByteArray& data)
{
    const JobKnowledge known = knowledge("get_table_rows");
    const QString noReply = data.isEmpty() ? lastFailure() : QString();
    readOffThread<TableReply>(
        [data, status, known, noReply] {
            TableReply reply = readTableReply(data, status, known);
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
    emit rowsRead(reply);
    // A query started from rowsRead is the one running now.
    if (run != runs)
        return;
    if (!reply.ok) {
        fail("get_table_rows", reply.reason);
        return;
    }
    finish(JobResult::success());
}
