#pragma once

#include "Protocol/NodeAddress.h"

#include <QObject>
#include <QString>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

// Posts JSON to the node and hands back each reply body, unread, through
// responseData: exactly once per request, empty when the node cannot be
// reached or does not finish within the transfer timeout.
class HttpClient : public QObject {
    Q_OBJECT

public:
    static constexpr int defaultTransferTimeoutMs = 30000;

    explicit HttpClient(QObject* parent = nullptr);
    ~HttpClient() override;

    // The node the next requests go to.
    void setNode(const NodeAddress& address) { node = address; }

    void MakeRequest(const QString& url, const QString& contentType, const QString& body);

    void get_info();
    void abi_json_to_bin(const QString& body);
    void get_abi(const QString& body);
    void get_required_keys(const QString& body);
    void push_transaction(const QString& body);
    void push_transactions(const QString& body);
    void get_account(const QString& body);
    void get_table(const QString& body);
    void get_block(const QString& body);
    void get_transactions(const QString& body);
    void get_controlled_accounts(const QString& body);

    // A node that accepts the connection and never answers would otherwise
    // keep a request open for ever; tests shorten this.
    void setTransferTimeout(int ms) { transferTimeoutMs = ms; }

signals:
    void responseData(const QByteArray& data);

private slots:
    void slotReadAll();

private:
    // Made at the first request: a network access manager loads Qt's bearer
    // plugins and their libraries, which every page's client would otherwise
    // pay for at start-up, in time and memory.
    std::unique_ptr<QNetworkAccessManager> manager;
    QNetworkReply* reply = nullptr;
    int transferTimeoutMs = defaultTransferTimeoutMs;
    NodeAddress node;
};
