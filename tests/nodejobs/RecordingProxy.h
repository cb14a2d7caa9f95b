#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QTcpServer>

class QNetworkAccessManager;
class QTcpSocket;

// Stands between Ferrowick and the node on 127.0.0.1: every request is
// recorded and passed on to the node unchanged, its reply passed back. What
// a job sends to the node can thus be read whole after the job.
class RecordingProxy : public QObject {
    Q_OBJECT

public:
    struct Request {
        QByteArray path;
        QByteArray body;
    };

    explicit RecordingProxy(quint16 nodePort);
    ~RecordingProxy() override;

    quint16 port() const { return server.serverPort(); }
    const QList<Request>& requests() const { return received; }
    QList<QByteArray> paths() const;

signals:
    // Before the request goes on to the node: a test can change the world
    // while a request is in flight.
    void requestArrived(const QByteArray& path);

private:
    void onConnection();
    void onReadable(QTcpSocket* socket);
    void forward(QTcpSocket* socket, const Request& request, const QByteArray& contentType);

    quint16 nodePort;
    QNetworkAccessManager* network;
    QMap<QTcpSocket*, QByteArray> pending;
    QList<Request> received;
    // Last, so it goes first: the sockets it owns take their entries out of
    // pending as they are destroyed.
    QTcpServer server;
};
