#include "Jobs/AccountQuery.h"

#include <QJsonDocument>
#include <QJsonObject>

AccountQuery::AccountQuery(Kind kind, QObject* parent)
    : QObject(parent)
    , kind(kind)
{
    connect(&client, &HttpClient::responseData, this, &AccountQuery::replyReceived);
}

QByteArray AccountQuery::send(const NodeAddress& node, const QString& name)
{
    QJsonObject query;
    query.insert(kind == Kind::ControlledAccounts ? "controlling_account" : "account_name", name);
    const QByteArray body = QJsonDocument(query).toJson(QJsonDocument::Indented);
    client.setNode(node);
    switch (kind) {
    case Kind::Account:
        client.get_account(QString::fromUtf8(body));
        break;
    case Kind::Transactions:
        client.get_transactions(QString::fromUtf8(body));
        break;
    case Kind::ControlledAccounts:
        client.get_controlled_accounts(QString::fromUtf8(body));
        break;
    }
    return body;
}
