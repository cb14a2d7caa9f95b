/*
 * Listens on a loopback port, keeps the path and body of each request it has read whole, and sends
 * that request on to the node's port as a POST. Bytes gather per socket in pending until head and
 * body are complete; then the request is recorded, announced through requestArrived and forwarded,
 * in that order. The node's status and body go back to the client, and the connection is closed.
 * The work is driven by signals, so the thread's event loop must run.
 */
#include "RecordingProxy.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTcpSocket>
#include <QUrl>

RecordingProxy::RecordingProxy(quint16 nodePort)
    : nodePort(nodePort)
    , network(new QNetworkAccessManager(this))
{
    // Port 0 lets the system pick a free port, which port() then reports.
    server.listen(QHostAddress::LocalHost, 0);
    connect(&server, &QTcpServer::newConnection, this, &RecordingProxy::onConnection);
}

RecordingProxy::~RecordingProxy() = default;

QList<QByteArray> RecordingProxy::paths() const
{
    QList<QByteArray> result;
    for (const Request& request : received)
        result << request.path;
    return result;
}

void RecordingProxy::onConnection()
{
    while (QTcpSocket* socket = server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // By the time destroyed is emitted the socket is no longer a whole QTcpSocket, so the
        // pointer serves only as a key here.
        connect(socket, &QObject::destroyed, this, [this, socket] { pending.remove(socket); });
    }
}

void RecordingProxy::onReadable(QTcpSocket* socket)
{
    QByteArray& buffer = pending[socket];
    buffer += socket->readAll();
    const int headEnd = buffer.indexOf("\r\n\r\n");
    // A head may come in pieces: what has arrived stays in pending until the next readyRead.
    if (headEnd < 0)
        return;
    QMap<QByteArray, QByteArray> headers;
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines[i].indexOf(':');
        if (colon > 0)
            headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    const int length = headers.value("content-length").toInt();
    // With headEnd at 100 and a Content-Length of 20, 124 bytes are needed. Without that header
    // the length is 0 and the head alone completes the request.
    if (buffer.size() < headEnd + 4 + length)
        return;
    Request request;
    request.path = lines.value(0).trimmed().split(' ').value(1);
    request.body = buffer.mid(headEnd + 4, length);
    buffer.clear();
    received.append(request);
    emit requestArrived(request.path);
    forward(socket, request, headers.value("content-type"));
}

void RecordingProxy::forward(QTcpSocket* socket, const Request& request, const QByteArray& contentType)
{
    QNetworkRequest upstream(QUrl("http://127.0.0.1:" + QString::number(nodePort) + QString::fromUtf8(request.path)));
    if (!contentType.isEmpty())
        upstream.setRawHeader("Content-Type", contentType);
    QNetworkReply* reply = network->post(upstream, request.body);
    // Becomes null if the client's socket is deleted before the node has answered; the reply is
    // then dropped.
    QPointer<QTcpSocket> client(socket);
    connect(reply, &QNetworkReply::finished, this, [reply, client] {
        reply->deleteLater();
        if (!client)
            return;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray body = reply->readAll();
        // The status is 0 when no HTTP answer came, for example with the node down; the client
        // then gets 502.
        client->write("HTTP/1.1 " + QByteArray::number(status ? status : 502) +
            " Status\r\n"
            "Content-Type: application/json\r\n"
            "Content-Length: " +
            QByteArray::number(body.size()) +
            "\r\n"
            "Connection: close\r\n\r\n" +
            body);
        client->disconnectFromHost();
    });
}
