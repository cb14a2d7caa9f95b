/*
 * Records HTTP requests arriving over loopback sockets, driven by the event loop of the thread the
 * object lives in. The bytes of a connection gather in pending until a full request is there; it
 * is then stored in received and, unless the mode is Hang, answered with the status and body set
 * at that moment. One reply ends the connection.
 */
#include "LoopbackHttpServer.h"

#include <QTcpSocket>

LoopbackHttpServer::LoopbackHttpServer()
{
    server.listen(QHostAddress::LocalHost, 0);
    connect(&server, &QTcpServer::newConnection, this, &LoopbackHttpServer::onConnection);
}

void LoopbackHttpServer::answer(int code, const QByteArray& body)
{
    mode = Mode::Answer;
    status = code;
    replyBody = body;
}

quint16 LoopbackHttpServer::closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void LoopbackHttpServer::onConnection()
{
    while (QTcpSocket* socket = server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // The map is keyed by address, so the entry has to go with its socket, or a later socket
        // at the same address would start with old bytes.
        connect(socket, &QObject::destroyed, this, [this, socket] { pending.remove(socket); });
    }
}

void LoopbackHttpServer::onReadable(QTcpSocket* socket)
{
    QByteArray& buffer = pending[socket];
    buffer += socket->readAll();
    const int headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;

    Request request;
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    const QList<QByteArray> start = lines.value(0).trimmed().split(' ');
    request.method = start.value(0);
    request.path = start.value(1);
    for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    const int length = request.headers.value("content-length").toInt();
    // The 4 is the length of the blank line that ends the head: with headEnd 40 and a length of 5,
    // nothing happens until 49 bytes are there. Without a Content-Length the length is 0.
    if (buffer.size() < headEnd + 4 + length)
        return;
    request.body = buffer.mid(headEnd + 4, length);
    buffer.clear();
    received.append(request);

    if (mode == Mode::Hang)
        return;
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(status) +
        " Status\r\n"
        "Content-Type: application/json\r\n"
        "Content-Length: " +
        QByteArray::number(replyBody.size()) +
        "\r\n"
        "Connection: close\r\n\r\n" +
        replyBody;
    socket->write(reply);
    socket->disconnectFromHost();
}
