#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QTcpServer>

class QNetworkAccessManager;
class QTcpSocket;

// An HTTP server on 127.0.0.1 for client tests: records every request, and
// answers each with the reply it was set to give, leaves it hanging, or
// passes it on unchanged to a node and its reply back. What a job sent can
// thus be read whole after the job.
class LoopbackHttpServer : public QObject {
    Q_OBJECT

public:
    struct Request {
        QByteArray method;
        QByteArray path;
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer() override;

    quint16 port() const { return server.serverPort(); }
    void answer(int status, const QByteArray& body);
    void hang() { mode = Mode::Hang; }
    // Answers 200 with a body that never ends: a byte each intervalMs, or
    // as fast as the client takes it.
    void trickle(int intervalMs);
    void flood() { mode = Mode::Flood; }
    // Closes each connection once its request is read, answering nothing.
    void closeUnanswered() { mode = Mode::Close; }
    void forwardTo(quint16 nodePort);

    const QList<Request>& requests() const { return received; }
    QList<QByteArray> paths() const;
    // Drops what was recorded, so a test reads only what follows.
    void forgetRequests() { received.clear(); }

    // A loopback port that nothing listens on, for refused connections.
    static quint16 closedPort();

signals:
    // Before the request is answered or passed on: a test can change the
    // world while a request is in flight.
    void requestArrived(const QByteArray& path);

private:
    enum class Mode { Answer, Hang, Forward, Trickle, Flood, Close };

    void onConnection();
    void onReadable(QTcpSocket* socket);
    void forward(QTcpSocket* socket, const Request& request);
    void startTrickle(QTcpSocket* socket);
    void startFlood(QTcpSocket* socket);

    QNetworkAccessManager* network;
    // Declared before the server: destroying the server destroys its
    // sockets, whose handlers still remove them from this map.
    QMap<QTcpSocket*, QByteArray> pending;
    QTcpServer server;
    QList<Request> received;
    Mode mode = Mode::Answer;
    int status = 200;
    QByteArray replyBody;
    quint16 nodePort = 0;
    int trickleMs = 0;
};
