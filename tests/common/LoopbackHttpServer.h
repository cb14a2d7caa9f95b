#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QTcpServer>

// A one-purpose HTTP server on 127.0.0.1 for client tests: records every
// request and answers each with the reply it was set to give.
class LoopbackHttpServer : public QObject {
    Q_OBJECT

public:
    struct Request {
        QByteArray method;
        QByteArray path;
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };

    enum class Mode { Answer, Hang };

    LoopbackHttpServer();

    quint16 port() const { return server.serverPort(); }
    void answer(int status, const QByteArray& body);
    void hang() { mode = Mode::Hang; }

    const QList<Request>& requests() const { return received; }

    // A loopback port that nothing listens on, for refused connections.
    static quint16 closedPort();

private:
    void onConnection();
    void onReadable(QTcpSocket* socket);

    // Declared before the server: destroying the server destroys its
    // sockets, whose handlers still remove them from this map.
    QMap<QTcpSocket*, QByteArray> pending;
    QTcpServer server;
    QList<Request> received;
    Mode mode = Mode::Answer;
    int status = 200;
    QByteArray replyBody;
};
