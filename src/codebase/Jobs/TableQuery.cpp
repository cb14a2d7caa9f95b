#include "Jobs/TableQuery.h"

#include <QJsonDocument>
#include <QJsonObject>

TableQuery::~TableQuery()
{
    if (client)
        client->disconnect(this);
}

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
    if (client) {
        client->disconnect(this);
        client.release()->deleteLater();
    }
    reader.drop();
    ++runs;
    client = std::make_unique<HttpClient>();
    connect(client.get(), &HttpClient::responseData, this, &TableQuery::replied);

    const QByteArray body = requestBody(request);
    begin(node);
    emit requestSent(0, "get_table_rows", body);
    client->setNode(node);
    client->get_table(QString::fromUtf8(body));
    return body;
}

void TableQuery::replied(const QByteArray& data)
{
    // A job ended while its request was out (cancelled) wants no reply.
    if (!isRunning())
        return;
    const JobKnowledge known = knowledge("get_table_rows");
    reader.run<TableReply>(
        [data, known] { return readTableReply(data, known); }, [this](TableReply reply) { read(std::move(reply)); });
    // Reported once the reader runs: a start from here drops it.
    emit replyReceived(0, data);
}

void TableQuery::read(TableReply reply)
{
    if (!isRunning())
        return;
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
