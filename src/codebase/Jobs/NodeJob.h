#pragma once

#include "Jobs/JobResult.h"
#include "Protocol/HttpClient.h"

#include <QByteArray>
#include <QMetaObject>
#include <QObject>
#include <QString>

#include <functional>

// A job that talks to the node one request at a time: each stage sends one
// request, and its reply goes to the handler of that stage alone. Every
// request and reply is reported with its section number, and the job ends
// with exactly one finished().
class NodeJob : public QObject {
    Q_OBJECT

public:
    explicit NodeJob(QObject* parent = nullptr);
    // The client outlives the stages of the derived job: a reply that
    // finishes while it closes must reach none of them.
    ~NodeJob() override;

    bool isRunning() const { return running; }

    // Tests shorten the client's transfer timeout.
    void setTransferTimeout(int ms) { client.setTransferTimeout(ms); }

signals:
    void started();
    void requestSent(int section, const QString& title, const QByteArray& body);
    void replyReceived(int section, const QByteArray& reply);
    void finished(const JobResult& result);

protected:
    using Call = void (HttpClient::*)(const QString& body);
    using Handler = std::function<void(const QByteArray& reply)>;

    // Starts a run against the node: no request may be pending.
    void begin(const NodeAddress& node);
    void sendGetInfo(int section, Handler handler);
    void send(int section, const QString& title, const QByteArray& body, Call call, Handler handler);
    void finish(const JobResult& result);

private:
    void await(int section, Handler handler);

    HttpClient client;
    QMetaObject::Connection pendingReply;
    bool running = false;
};
