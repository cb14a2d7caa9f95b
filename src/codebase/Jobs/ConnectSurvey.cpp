/*
 * Runs get_info and then a fixed list of probes against a node, strictly one request at a time.
 * Each reply triggers the next request: infoReturned starts the probes, and probeReturned records
 * a finding and calls probeNext until the list is done. The number of findings doubles as the
 * index of the probe in progress. A run ends through finished, whether by failure, report or
 * cancellation.
 */
#include "Jobs/ConnectSurvey.h"

#include "Protocol/EndpointPaths.h"

#include <QDateTime>

ConnectSurvey::ConnectSurvey(QObject* parent)
    : QObject(parent)
{
}

// The client goes first and unheard: a reply finishing while it closes must
// reach no handler of a survey that is gone.
ConnectSurvey::~ConnectSurvey()
{
    if (client)
        client->disconnect(this);
}

void ConnectSurvey::start(const NodeAddress& address, const NodeAddress& history, bool historyApi)
{
    if (client)
        client->disconnect(this);
    client = std::make_unique<HttpClient>();
    client->setNode(address);
    node = address;
    findings.clear();
    infoRead = false;
    running = true;
    // The address is captured by value because the probes are sent long after start has returned.
    const auto post = [address](const QString& path) {
        return [address, path](HttpClient& http) { http.MakeRequest(address.url(path), jsonContentType, "{}"); };
    };
    const QString historyName = historyApi ? "history (Hyperion at " + history.url(QString()) + ")"
                                           : QStringLiteral("history (Hyperion at the node)");
    probes = {
        {"get_abi", post(Endpoint::getAbi)},
        {"compute_transaction", post(Endpoint::computeTransaction)},
        {"push_transaction", post(Endpoint::pushTransaction)},
        {historyName,
            [history](HttpClient& http) {
                http.MakeGetRequest(history.url(Endpoint::hyperionV2Actions), {{"limit", "1"}});
            }},
    };
    connect(client.get(), &HttpClient::replyFinished, this, &ConnectSurvey::infoReturned);
    clock.start();
    client->get_info();
}

void ConnectSurvey::infoReturned(int, const QByteArray& reply)
{
    roundTripMs = clock.elapsed();
    // Probe replies arrive through the same signal as get_info, so this handler must be detached
    // before probeReturned is attached.
    client->disconnect(this);
    info = reply;
    infoRead = true;
    emit infoReceived(reply);
    const JobResult result = connectResult(reply, node.url(Endpoint::getInfo));
    // A node that fails get_info is not probed, and the report stays empty.
    if (!result.ok) {
        running = false;
        emit finished(result, QString());
        return;
    }
    connect(client.get(), &HttpClient::replyFinished, this, &ConnectSurvey::probeReturned);
    probeNext();
}

void ConnectSurvey::probeNext()
{
    if (findings.size() == probes.size()) {
        running = false;
        emit finished(
            JobResult::success(), connectReport(info, QDateTime::currentDateTimeUtc(), roundTripMs, findings));
        return;
    }
    probes[findings.size()].send(*client);
}

void ConnectSurvey::probeReturned(int status, const QByteArray& reply)
{
    // The name is looked up before append grows the list, so the index still points at the probe
    // just answered.
    findings.append({probes[findings.size()].name, endpointState(status, reply)});
    probeNext();
}

QString ConnectSurvey::stage() const
{
    // With get_info read and one finding recorded, this names the second probe,
    // compute_transaction.
    return infoRead && findings.size() < probes.size() ? probes[findings.size()].name : QStringLiteral("get_info");
}

void ConnectSurvey::cancel()
{
    if (!running)
        return;
    running = false;
    // Disconnecting before the abort keeps a reply it may cause from reaching a handler and
    // continuing the run.
    client->disconnect(this);
    client->abort();
    emit finished(
        JobResult::cancellation(stage(), "CONNECT was cancelled: nothing more is asked of the node."), QString());
}
