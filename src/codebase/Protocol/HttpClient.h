#pragma once

#include "Protocol/NodeAddress.h"
#include "Protocol/RequestLimits.h"

#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPair>
#include <QString>

#include <map>
#include <memory>

class QNetworkAccessManager;
class QNetworkRequest;

// Posts JSON to the node, or GETs with a query string, and hands back each
// reply body, unread, with its HTTP status through responseData: exactly
// once per request. The body is empty, and the status 0, when the node
// cannot be reached, falls silent for the inactivity timeout, does not
// finish by the deadline or sends more than the size cap; lastFailure()
// then says which.
class HttpClient : public QObject {
    Q_OBJECT

public:
    explicit HttpClient(QObject* parent = nullptr);
    ~HttpClient() override;

    // The node the next requests go to.
    void setNode(const NodeAddress& address) { node = address; }

    using Query = QList<QPair<QString, QString>>;

    void MakeRequest(const QString& url, const QString& contentType, const QString& body);
    // Posts the body once only: where the connection closes before the
    // reply, Qt would send a POST again by itself on a new connection, and a
    // request that changes the node must not reach it twice unseen. The
    // reply then ends without one, as for any closed connection.
    void MakeRequestOnce(const QString& url, const QString& contentType, const QString& body);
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
    // Runs a transaction without keeping it; asked again like any query, as
    // nothing is sent for inclusion.
    void compute_transaction(const QString& body);
    void get_account(const QString& body);
    void get_table(const QString& body);
    void get_block(const QString& body);
    void get_transactions(const QString& body);
    void get_controlled_accounts(const QString& body);

    // For the requests sent from now on. A node that accepts the connection
    // and never answers, or answers without end, would otherwise keep a
    // request open for ever.
    void setLimits(const RequestLimits& given) { limits = given; }
    const RequestLimits& requestLimits() const { return limits; }
    void setTransferTimeout(int ms) { limits.inactivityMs = ms; }

    // Drops the requests still pending: no reply is handed back for them.
    void abort();
    // Why the last request that finished brought back no body, naming its
    // URL (unreachable, timed out, past the deadline or the size cap, or an
    // empty answer); empty when it brought one.
    QString lastFailure() const { return failure; }
    // One wording for every way a node gives no reply: the address tried,
    // then whether the connection was refused, the host could not be
    // reached, the request timed out or the node answered nothing. status
    // is the HTTP status of an empty answer, 0 when none came.
    static QString noReplyReason(
        const QString& url, QNetworkReply::NetworkError error, const QString& errorText, int status, int inactivityMs);
    // Whether the whole of the last request went out, and whether its reply
    // came in whole: a request that went out and whose reply did not may
    // have taken effect.
    bool lastRequestSent() const { return sentWhole; }
    bool lastReplyWhole() const { return replyWhole; }

signals:
    // status is 0 when no HTTP reply came: refused, unreachable, timed out,
    // or ended by the client.
    void responseData(const QByteArray& data, int status);

private slots:
    void slotReadAll();

private:
    struct Transfer;

    QNetworkRequest prepared(const QString& url);
    QNetworkRequest preparedPost(const QString& url, const QString& contentType, qint64 size);
    void track(QNetworkReply* sent);
    void readSome(QNetworkReply* sent);
    void endEarly(QNetworkReply* sent, const QString& reason);
    void forget(QNetworkReply* sent);
    void conclude(QNetworkReply* sent, int status, const QByteArray& data, const QString& reason, bool whole);
    QString emptyReplyReason(QNetworkReply* finished, bool open, int status) const;

    // Made at the first request: a network access manager loads Qt's bearer
    // plugins and their libraries, which every page's client would otherwise
    // pay for at start-up, in time and memory.
    std::unique_ptr<QNetworkAccessManager> manager;
    // Every request still open, with what it has brought so far.
    std::map<QNetworkReply*, std::unique_ptr<Transfer>> transfers;
    RequestLimits limits;
    NodeAddress node;
    QString failure;
    bool sentWhole = false;
    bool replyWhole = false;
};
