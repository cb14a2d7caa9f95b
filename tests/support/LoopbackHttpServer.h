#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QTcpServer>

#include <functional>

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

    // How a forwarding server loses the reply to one path, as a connection
    // that breaks does: it closes the client's connection without a reply
    // before passing the request on, or once the node has answered; or it
    // passes the request on twice, as a gateway that tries again, and gives
    // back the second reply.
    enum class Loss { BeforeNode, AfterNode, SentTwice };
    void lose(const QByteArray& path, Loss how) { losses.insert(path, how); }
    // Answers a path (query string left out) itself, with what answer gives
    // for the request: its status and body. Beats every other mode.
    using Answer = std::function<QPair<int, QByteArray>(const Request& request)>;
    void route(const QByteArray& path, Answer answer) { routes.insert(path, std::move(answer)); }
    // The path of each request passed on to the node, each copy once.
    const QList<QByteArray>& forwarded() const { return passedOn; }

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
    void forward(QTcpSocket* socket, const Request& request, int copies);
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
    QMap<QByteArray, Loss> losses;
    QMap<QByteArray, Answer> routes;
    QList<QByteArray> passedOn;
    int trickleMs = 0;
};
