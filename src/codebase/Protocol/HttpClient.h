#pragma once

#include "Protocol/NodeAddress.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

// Posts JSON to the node, or GETs with a query string, and hands back each
// reply body, unread, through responseData: exactly once per request, empty
// when the node cannot be reached or does not finish within the transfer
// timeout. replyFinished carries the same reply with its HTTP status.
class HttpClient : public QObject {
    Q_OBJECT

public:
    static constexpr int defaultTransferTimeoutMs = 30000;

    explicit HttpClient(QObject* parent = nullptr);
    ~HttpClient() override;

    // The node the next requests go to.
    void setNode(const NodeAddress& address) { node = address; }

    using Query = QList<QPair<QString, QString>>;

    void MakeRequest(const QString& url, const QString& contentType, const QString& body);
    // GET url?key=value&...: keys and values are percent-encoded whole, so
    // any text arrives as typed, "&", "=", "+" and non-ASCII included.
    void MakeGetRequest(const QString& url, const Query& query);
    // The URL MakeGetRequest asks for.
    static QString getUrl(const QString& url, const Query& query);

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

    // Drops the request still pending: no reply is handed back for it.
    void abort();
    // Why the last request that finished brought back no body, naming its
    // URL (unreachable, timed out, or an empty answer); empty when it
    // brought one.
    QString lastFailure() const { return failure; }

signals:
    void responseData(const QByteArray& data);
    // status is 0 when no HTTP reply came: refused, unreachable, timed out.
    void replyFinished(int status, const QByteArray& data);

private slots:
    void slotReadAll();

private:
    QNetworkRequest prepared(const QString& url);
    void track(QNetworkReply* sent);
    QString emptyReplyReason(QNetworkReply* finished, bool open, int status) const;

    // Made at the first request: a network access manager loads Qt's bearer
    // plugins and their libraries, which every page's client would otherwise
    // pay for at start-up, in time and memory.
    std::unique_ptr<QNetworkAccessManager> manager;
    QNetworkReply* reply = nullptr;
    int transferTimeoutMs = defaultTransferTimeoutMs;
    NodeAddress node;
    QString failure;
};
