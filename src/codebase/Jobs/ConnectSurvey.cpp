/*
 * Asks get_info first and then sends the probes one at a time, each reply recording a finding and
 * starting the next. The number of findings is also the index of the next probe, so both lists
 * have to keep the same order. A get_info failure ends the run before a probe is sent, while a
 * missing endpoint is only a finding and does not fail it.
 */
#include "Jobs/ConnectSurvey.h"

#include "Protocol/EndpointPaths.h"

#include <QDateTime>

void ConnectSurvey::start(const NodeAddress& address, const NodeAddress& history, bool historyApi)
{
    begin(address);
    // Findings left from an earlier run would make probeNext skip the first probes.
    findings.clear();
    found.clear();
    const auto record = [this](const QString& name) {
        return [this, name](int status, const QByteArray& reply) {
            findings.append({name, endpointState(status, reply)});
            probeNext();
        };
    };
    const auto probe = [this, address, record](const QString& name, const QString& path) {
        // The address, name and path are captured by value, because the request is sent after
        // start has returned.
        return Probe {name, [this, address, name, path, record] { post(address.url(path), "{}", name, record(name)); }};
    };
    const QString historyName = historyApi ? "history (Hyperion at " + history.url(QString()) + ")"
                                           : QStringLiteral("history (Hyperion at the node)");
    probes = {
        probe("get_abi", Endpoint::getAbi),
        probe("compute_transaction", Endpoint::computeTransaction),
        probe("push_transaction", Endpoint::pushTransaction),
        {historyName,
            [this, history, historyName, record] {
                get(history.url(Endpoint::hyperionV2Actions), {{"limit", "1"}}, historyName, record(historyName));
            }},
    };
    clock.start();
    askInfo([this](int status, const QByteArray& reply) { infoReturned(status, reply); });
}

void ConnectSurvey::infoReturned(int status, const QByteArray& reply)
{
    // Taken before the signal, so that the work of its receivers does not count as round trip.
    roundTripMs = clock.elapsed();
    info = reply;
    emit infoReceived(reply);
    const JobResult result =
        connectResult(reply, status, node().url(Endpoint::getInfo), reply.isEmpty() ? lastFailure() : QString());
    if (!result.ok) {
        finish(result);
        return;
    }
    probeNext();
}

void ConnectSurvey::probeNext()
{
    if (findings.size() == probes.size()) {
        found = connectReport(info, QDateTime::currentDateTimeUtc(), roundTripMs, findings);
        finish(JobResult::success());
        return;
    }
    // After two of the four replies, this sends probes[2], push_transaction.
    probes[findings.size()].send();
}

QString ConnectSurvey::cancellationReason() const
{
    return "CONNECT was cancelled: nothing more is asked of the node.";
}
