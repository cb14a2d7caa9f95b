/*
 * Sends one get_account request as section 0 of a NodeJob, which ends in success once the reply is
 * accepted.
 */
#include "Jobs/AccountQuery.h"

#include <QJsonDocument>
#include <QJsonObject>

AccountQuery::AccountQuery(QObject* parent)
    : NodeJob(parent)
{
}

QByteArray AccountQuery::send(const NodeAddress& node, const QString& name)
{
    const QByteArray body = QJsonDocument(QJsonObject {{"account_name", name}}).toJson(QJsonDocument::Indented);
    // The caller gets the body even when a running query keeps it from being sent.
    if (isRunning())
        return body;
    begin(node);
    NodeJob::send(
        0, "get_account", body, &HttpClient::get_account, [this](const QJsonObject&) { finish(JobResult::success()); });
    return body;
}
