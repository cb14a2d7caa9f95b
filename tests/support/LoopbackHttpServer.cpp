/*
 * Collects each client's bytes in a buffer of its own until a request is whole, records and
 * announces it, then chooses the reply: a route for its path comes first, else the current mode
 * decides. In forwarding mode the request is posted to the node, and the finished handler writes
 * the node's status and body back to the client. All of it runs from signals on the event loop, so
 * a test must keep that loop turning while it waits for an answer.
 */
#include "support/LoopbackHttpServer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace {

// The length counts bytes, not characters: a body of "{}" gives "Content-Length: 2". The close
// header matches the callers, which disconnect after writing.
QByteArray reply(int status, const QByteArray& body)
{
    return "HTTP/1.1 " + QByteArray::number(status) +
        " Status\r\n"
        "Content-Type: application/json\r\n"
        "Content-Length: " +
        QByteArray::number(body.size()) +
        "\r\n"
        "Connection: close\r\n\r\n" +
        body;
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer()
    : network(new QNetworkAccessManager(this))
{
    // Port 0 lets the system choose a free port, which port() then reports, so several servers can
    // run side by side.
    server.listen(QHostAddress::LocalHost, 0);
    connect(&server, &QTcpServer::newConnection, this, &LoopbackHttpServer::onConnection);
}

LoopbackHttpServer::~LoopbackHttpServer() = default;

void LoopbackHttpServer::answer(int code, const QByteArray& body)
{
    mode = Mode::Answer;
    status = code;
    replyBody = body;
}

void LoopbackHttpServer::trickle(int intervalMs)
{
    mode = Mode::Trickle;
    trickleMs = intervalMs;
}

void LoopbackHttpServer::forwardTo(quint16 port)
{
    mode = Mode::Forward;
    nodePort = port;
}

QList<QByteArray> LoopbackHttpServer::paths() const
{
    QList<QByteArray> result;
    for (const Request& request : received)
        result << request.path;
    return result;
}

quint16 LoopbackHttpServer::closedPort()
{
    // Binds a port the system picks, notes its number and lets it go.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void LoopbackHttpServer::onConnection()
{
    // One newConnection signal can stand for several waiting clients, so the queue is emptied
    // until it gives null.
    while (QTcpSocket* socket = server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // The dying socket serves only as a key here. Were its entry kept, a new socket at the
        // same address would start with old bytes.
        connect(socket, &QObject::destroyed, this, [this, socket] { pending.remove(socket); });
    }
}

void LoopbackHttpServer::onReadable(QTcpSocket* socket)
{
    // A request may arrive in pieces; each call adds what came and returns until the whole is
    // there.
    QByteArray& buffer = pending[socket];
    buffer += socket->readAll();
    const int headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;

    Request request;
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    // "POST /a HTTP/1.1" gives the method "POST" and the path "/a". Trimming drops the "\r" that
    // splitting at "\n" leaves, and value() gives an empty text for a missing part.
    const QList<QByteArray> start = lines.value(0).trimmed().split(' ');
    request.method = start.value(0);
    request.path = start.value(1);
    for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    // Without this header the value is empty and reads as 0, so the request is whole at its blank
    // line.
    const int length = request.headers.value("content-length").toInt();
    // The 4 is the blank line's "\r\n\r\n": with headEnd 100 and a length of 20, nothing happens
    // before 124 bytes are in.
    if (buffer.size() < headEnd + 4 + length)
        return;
    request.body = buffer.mid(headEnd + 4, length);
    // Emptied so that later bytes on this socket cannot complete the same request again.
    buffer.clear();
    received.append(request);
    // A directly connected slot runs before the routes and the mode are looked at, so it can still
    // change this request's answer.
    emit requestArrived(request.path);

    const QByteArray path = request.path.split('?').first();
    if (routes.contains(path)) {
        const QPair<int, QByteArray> answered = routes.value(path)(request);
        socket->write(reply(answered.first, answered.second));
        socket->disconnectFromHost();
        return;
    }
    switch (mode) {
    case Mode::Hang:
        return;
    case Mode::Forward:
        if (losses.contains(path) && losses.value(path) == Loss::BeforeNode) {
            // Unlike disconnectFromHost, abort closes at once and discards anything still unsent.
            socket->abort();
            return;
        }
        forward(socket, request, losses.contains(path) && losses.value(path) == Loss::SentTwice ? 2 : 1);
        return;
    case Mode::Trickle:
        startTrickle(socket);
        return;
    case Mode::Flood:
        startFlood(socket);
        return;
    case Mode::Close:
        socket->disconnectFromHost();
        return;
    case Mode::Answer:
        socket->write(reply(status, replyBody));
        socket->disconnectFromHost();
        return;
    }
}

void LoopbackHttpServer::forward(QTcpSocket* socket, const Request& request, int copies)
{
    QNetworkRequest upstream(QUrl("http://127.0.0.1:" + QString::number(nodePort) + QString::fromUtf8(request.path)));
    const QByteArray contentType = request.headers.value("content-type");
    if (!contentType.isEmpty())
        upstream.setRawHeader("Content-Type", contentType);
    passedOn.append(request.path);
    QNetworkReply* upstreamReply = network->post(upstream, request.body);
    // The client may hang up while the node works. Its socket then deletes itself, this pointer
    // turns null and the node's reply is dropped.
    QPointer<QTcpSocket> client(socket);
    connect(upstreamReply, &QNetworkReply::finished, this, [this, upstreamReply, client, request, copies] {
        upstreamReply->deleteLater();
        const int status = upstreamReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray body = upstreamReply->readAll();
        if (!client)
            return;
        // The next copy leaves only after the last was answered, and that answer is discarded: 2
        // copies become 1, whose reply goes to the client.
        if (copies > 1) {
            forward(client, request, copies - 1);
            return;
        }
        if (losses.contains(request.path) && losses.value(request.path) == Loss::AfterNode) {
            client->abort();
            return;
        }
        // The status is 0 when no HTTP reply came, as when the node refuses the connection; the
        // client then gets 502.
        client->write(reply(status ? status : 502, body));
        client->disconnectFromHost();
    });
}

// A length far past what is ever sent, so the reply stays open.
void LoopbackHttpServer::startTrickle(QTcpSocket* socket)
{
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 1000000000\r\n\r\n{");
    // As the socket's child, the timer stops when the socket is destroyed.
    auto* timer = new QTimer(socket);
    connect(timer, &QTimer::timeout, socket, [socket] { socket->write(" "); });
    timer->start(trickleMs);
}

// No length and no end: the body runs until the connection closes. A chunk
// goes out whenever the last has nearly drained.
void LoopbackHttpServer::startFlood(QTcpSocket* socket)
{
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n");
    const QByteArray chunk(64 * 1024, ' ');
    connect(socket, &QTcpSocket::bytesWritten, socket, [socket, chunk] {
        // Written only when less than one chunk is waiting, so at most 65535 + 65536 bytes queue
        // up however slowly the client reads.
        if (socket->bytesToWrite() < chunk.size())
            socket->write(chunk);
    });
    socket->write(chunk);
}
