#include "Jobs/AccountQuery.h"

#include <QJsonDocument>
#include <QJsonObject>

AccountQuery::AccountQuery(QObject* parent)
    : QObject(parent)
{
    connect(&client, &HttpClient::responseData, this, &AccountQuery::replyReceived);
}

QByteArray AccountQuery::send(const NodeAddress& node, const QString& name)
{
    const QByteArray body = QJsonDocument(QJsonObject {{"account_name", name}}).toJson(QJsonDocument::Indented);
    client.setNode(node);
    client.get_account(QString::fromUtf8(body));
    return body;
}
