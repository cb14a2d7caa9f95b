#pragma once

#include "Jobs/ConnectReport.h"
#include "Jobs/JobResult.h"
#include "Protocol/HttpClient.h"

#include <QElapsedTimer>
#include <QObject>
#include <QVector>

#include <functional>
#include <memory>

// CONNECT's work: get_info, timed, then, when the node answered it, one
// cheap request to each endpoint Ferrowick uses, to tell which the node has:
// get_abi, compute_transaction (today's nodes), push_transaction, and
// Hyperion's history, at the history API or else at the node. Each probe
// sends "{}" (or, to Hyperion, a one-row GET), which a present endpoint
// answers with its own error and a missing one with 404.
class ConnectSurvey : public QObject {
    Q_OBJECT

public:
    explicit ConnectSurvey(QObject* parent = nullptr);
    ~ConnectSurvey() override;

    // Starts again from get_info; the replies of an earlier run still on
    // their way reach nothing. historyApi is the history API setting: empty
    // means the node serves history itself.
    void start(const NodeAddress& node, const NodeAddress& history, bool historyApi);
    // Ends a run at once, with a cancelled result naming the request it
    // waited for; nothing when none runs.
    void cancel();
    // The request a run waits for.
    QString stage() const;

signals:
    // The get_info reply as it came, before the endpoints are asked.
    void infoReceived(const QByteArray& reply);
    // Once: the failure at get_info, or success and the report.
    void finished(const JobResult& result, const QString& report);

private:
    struct Probe {
        QString name;
        std::function<void(HttpClient&)> send;
    };

    void infoReturned(int status, const QByteArray& reply);
    void probeNext();
    void probeReturned(int status, const QByteArray& reply);

    std::unique_ptr<HttpClient> client;
    NodeAddress node;
    QVector<Probe> probes;
    QVector<EndpointFinding> findings;
    QByteArray info;
    QElapsedTimer clock;
    qint64 roundTripMs = 0;
    bool infoRead = false;
    bool running = false;
};
