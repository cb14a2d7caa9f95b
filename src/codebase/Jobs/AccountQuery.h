#pragma once

#include "Protocol/HttpClient.h"

#include <QByteArray>
#include <QObject>
#include <QString>

// One of the Account page's one-request queries: an account, its
// transactions, or the accounts it controls. Every reply is delivered, also
// when a later query was sent before it came.
class AccountQuery : public QObject {
    Q_OBJECT

public:
    enum class Kind { Account, Transactions, ControlledAccounts };

    explicit AccountQuery(Kind kind, QObject* parent = nullptr);

    // Sends {key: name} and returns the body as sent, indented.
    QByteArray send(const NodeAddress& node, const QString& name);

    // Tests shorten the client's transfer timeout.
    void setTransferTimeout(int ms) { client.setTransferTimeout(ms); }

signals:
    void replyReceived(const QByteArray& reply);

private:
    Kind kind;
    HttpClient client;
};
