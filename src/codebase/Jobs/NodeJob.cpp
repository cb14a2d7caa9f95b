#include "Jobs/NodeJob.h"

NodeJob::NodeJob(QObject* parent)
    : QObject(parent)
{
}

NodeJob::~NodeJob()
{
    disconnect(pendingReply);
}

void NodeJob::begin(const NodeAddress& node)
{
    running = true;
    client.setNode(node);
    emit started();
}

void NodeJob::sendGetInfo(int section, Handler handler)
{
    emit requestSent(section, "get_info", QByteArray());
    await(section, std::move(handler));
    client.get_info();
}

void NodeJob::send(int section, const QString& title, const QByteArray& body, Call call, Handler handler)
{
    emit requestSent(section, title, body);
    await(section, std::move(handler));
    (client.*call)(QString::fromUtf8(body));
}

void NodeJob::await(int section, Handler handler)
{
    pendingReply = connect(&client, &HttpClient::responseData, this, [this, section, handler](const QByteArray& data) {
        disconnect(pendingReply);
        emit replyReceived(section, data);
        handler(data);
    });
}

void NodeJob::finish(const JobResult& result)
{
    running = false;
    emit finished(result);
}
