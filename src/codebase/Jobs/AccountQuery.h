#pragma once

#include "Protocol/HttpClient.h"

#include <QByteArray>
#include <QObject>
#include <QString>

// The Account page's get_account query. Every reply is delivered, also when
// a later query was sent before it came.
class AccountQuery : public QObject {
    Q_OBJECT

public:
    explicit AccountQuery(QObject* parent = nullptr);

    // Sends {"account_name": name} and returns the body as sent, indented.
    QByteArray send(const NodeAddress& node, const QString& name);

    // Tests shorten the client's transfer timeout.
    void setTransferTimeout(int ms) { client.setTransferTimeout(ms); }

signals:
    void replyReceived(const QByteArray& reply);

private:
    HttpClient client;
};
