/*
 * Turns what came back from the node into texts for the user: connectResult judges the get_info
 * reply, endpointState judges a probe's reply, and connectReport joins the server's details and
 * the findings into one line. The functions keep no state, so the caller passes in the time, the
 * round trip and the findings.
 */
#include "Jobs/ConnectReport.h"

#include "Jobs/NodeError.h"
#include "Jobs/NodeInfoCheck.h"
#include "Jobs/NodeReply.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

JobResult connectResult(const QByteArray& infoReply, int status, const QString& triedUrl, const QString& noReply)
{
    const NodeReply reply = readNodeReply(infoReply, status);
    if (reply.ok)
        return JobResult::success();
    // The client's account already names the address and the cause.
    if (infoReply.isEmpty() && !noReply.isEmpty())
        return JobResult::failure("get_info", shortReason("No reply: " + noReply + "."));
    // An error the node sent in its own format is explained in the context of get_info; for other
    // replies the reason readNodeReply gave is used.
    NodeError error;
    JobKnowledge known;
    known.endpoint = "get_info";
    const QString reason =
        NodeError::read(infoReply, &error) ? "The node refused: " + explainNodeError(error, known) : reply.reason;
    return JobResult::failure("get_info", shortReason(reason + " Tried " + triedUrl + "."));
}

namespace {

QString findingText(const EndpointFinding& finding)
{
    switch (finding.state) {
    case EndpointFinding::State::Present:
        return finding.name + " yes";
    case EndpointFinding::State::Missing:
        return finding.name + " no";
    case EndpointFinding::State::Unknown:
        break;
    }
    return finding.name + " unknown (no readable reply)";
}

} // namespace

EndpointFinding::State endpointState(int httpStatus, const QByteArray& reply)
{
    const QJsonDocument document = QJsonDocument::fromJson(reply);
    // Without a JSON object only the status can tell: a 404 with an HTML page means missing, a 502
    // with the same page means unknown.
    if (httpStatus == 0 || !document.isObject())
        return httpStatus == 404 ? EndpointFinding::State::Missing : EndpointFinding::State::Unknown;
    const QJsonObject body = document.object();
    // The body counts as much as the status: {"statusCode": 404} sent with status 200 is missing,
    // while an error with code 500 shows that something answers there.
    const bool notFound =
        httpStatus == 404 || body.value("code").toInt() == 404 || body.value("statusCode").toInt() == 404;
    return notFound ? EndpointFinding::State::Missing : EndpointFinding::State::Present;
}

QString connectReport(
    const QByteArray& infoReply, const QDateTime& now, qint64 roundTripMs, const QVector<EndpointFinding>& endpoints)
{
    const QJsonObject info = QJsonDocument::fromJson(infoReply).object();
    // The readable version is preferred; server_version stands in when the reply has no such text.
    const QString version = info.value("server_version_string").toString(info.value("server_version").toString());
    const QDateTime head = nodeTime(info.value("head_block_time").toString());
    QString age;
    // A head block of 12:00:00 read at 12:00:03 gives ", 3 s old". When the time cannot be read,
    // the age is left out.
    if (head.isValid())
        age = QString(", %1 s old").arg(head.secsTo(now));
    QStringList found;
    for (const EndpointFinding& finding : endpoints)
        found << findingText(finding);
    QString text =
        QString("Connected: server %1, chain id %2, head block %3%4. get_info took %5 ms.")
            .arg(version.isEmpty() ? QStringLiteral("of unknown version") : version, info.value("chain_id").toString(),
                QString::number(info.value("head_block_num").toVariant().toLongLong()), age)
            .arg(roundTripMs);
    if (!found.isEmpty())
        text += " Endpoints: " + found.join(", ") + ".";
    return shortReason(text);
}
