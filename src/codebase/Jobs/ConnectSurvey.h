#pragma once

#include "Jobs/ConnectReport.h"
#include "Jobs/JobResult.h"
#include "Jobs/NodeJob.h"

#include <QElapsedTimer>
#include <QVector>

#include <functional>

// CONNECT's work: get_info, timed, then, when the node answered it, one
// cheap request to each endpoint Ferrowick uses, to tell which the node has:
// get_abi, compute_transaction (today's nodes), push_transaction, and
// Hyperion's history, at the history API or else at the node. Each probe
// sends "{}" (or, to Hyperion, a one-row GET), which a present endpoint
// answers with its own error and a missing one with 404. None is shown in
// a section; finished() ends it once, with the report on success.
class ConnectSurvey : public NodeJob {
    Q_OBJECT

public:
    using NodeJob::NodeJob;

    // Starts again from get_info; the replies of an earlier run still on
    // their way reach nothing. historyApi is the history API setting: empty
    // means the node serves history itself.
    void start(const NodeAddress& node, const NodeAddress& history, bool historyApi);
    // What the last run that succeeded found, in one line.
    QString report() const { return found; }

signals:
    // The get_info reply as it came, before the endpoints are asked.
    void infoReceived(const QByteArray& reply);

protected:
    QString cancellationReason() const override;

private:
    struct Probe {
        QString name;
        std::function<void()> send;
    };

    void infoReturned(int status, const QByteArray& reply);
    void probeNext();

    QVector<Probe> probes;
    QVector<EndpointFinding> findings;
    QByteArray info;
    QElapsedTimer clock;
    qint64 roundTripMs = 0;
    QString found;
};
