#include "Jobs/ConnectReport.h"

#include "Jobs/NodeError.h"
#include "Jobs/NodeInfoCheck.h"
#include "Jobs/NodeReply.h"

#include <QJsonDocument>
#include <QJsonObject>

JobResult connectResult(const QByteArray& infoReply, const QString& triedUrl)
{
    const NodeReply reply = readNodeReply(infoReply);
    if (reply.ok)
        return JobResult::success();
    NodeError error;
    JobKnowledge known;
    known.endpoint = "get_info";
    const QString reason =
        NodeError::read(infoReply, &error) ? "The node refused: " + explainNodeError(error, known) : reply.reason;
    return JobResult::failure("get_info", shortReason(reason + " Tried " + triedUrl + "."));
}

QString connectReport(const QByteArray& infoReply, const QDateTime& now)
{
    const QJsonObject info = QJsonDocument::fromJson(infoReply).object();
    const QString version = info.value("server_version_string").toString(info.value("server_version").toString());
    const QDateTime head = nodeTime(info.value("head_block_time").toString());
    QString age;
    if (head.isValid())
        age = QString(", %1 s old").arg(head.secsTo(now));
    return shortReason(
        QString("Connected: server %1, chain id %2, head block %3%4.")
            .arg(version.isEmpty() ? QStringLiteral("of unknown version") : version, info.value("chain_id").toString(),
                QString::number(info.value("head_block_num").toVariant().toLongLong()), age));
}
