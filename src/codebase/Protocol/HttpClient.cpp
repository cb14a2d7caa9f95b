/*
 * Sends requests to a node and reports each reply through two signals. The endpoint methods join
 * the node's address with a path and call MakeRequest; MakeGetRequest takes a full URL. Both pass
 * the network reply to track, which ties its end to slotReadAll. Only the latest request is
 * remembered as pending, so abort drops that one and no earlier one.
 */
#include "Protocol/HttpClient.h"

#include "Protocol/EndpointPaths.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

HttpClient::HttpClient(QObject* parent)
    : QObject(parent)
{
}

HttpClient::~HttpClient() = default;

QNetworkRequest HttpClient::prepared(const QString& url)
{
    QNetworkRequest request;
    request.setUrl(QUrl(url, QUrl::TolerantMode));
    // Read for each request, so a changed timeout applies from the next request on.
    request.setTransferTimeout(transferTimeoutMs);
    return request;
}

void HttpClient::track(QNetworkReply* sent)
{
    reply = sent;
    connect(reply, &QNetworkReply::finished, this, &HttpClient::slotReadAll);
}

void HttpClient::MakeRequest(const QString& url, const QString& contentType, const QString& body)
{
    const QByteArray bytes = body.toUtf8();
    QNetworkRequest request = prepared(url);
    // The length counts UTF-8 bytes, not characters: "é" is one character but two bytes.
    request.setHeader(QNetworkRequest::ContentLengthHeader, bytes.size());
    if (!contentType.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    if (!manager)
        manager = std::make_unique<QNetworkAccessManager>();
    track(manager->post(request, bytes));
}

QString HttpClient::getUrl(const QString& url, const Query& query)
{
    QString text;
    for (const auto& [key, value] : query) {
        if (!text.isEmpty())
            text += '&';
        // The key "a b" with the value "1&2" becomes a%20b=1%262, so only separators added here
        // split the query.
        text += QString::fromLatin1(QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value));
    }
    return text.isEmpty() ? url : url + '?' + text;
}

void HttpClient::MakeGetRequest(const QString& url, const Query& query)
{
    if (!manager)
        manager = std::make_unique<QNetworkAccessManager>();
    track(manager->get(prepared(getUrl(url, query))));
}

void HttpClient::slotReadAll()
{
    // The sender is used, not the reply member, because a newer request may have replaced that
    // member before this one finished.
    auto* finished = qobject_cast<QNetworkReply*>(sender());
    if (!finished)
        return;
    // A reply aborted by the transfer timeout is already closed.
    const bool open = finished->isOpen();
    const QByteArray data = open ? finished->readAll() : QByteArray();
    const int status = open ? finished->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
    // Set before the signals, so that a handler can ask lastFailure about the reply it is
    // handling.
    failure = data.isEmpty() ? emptyReplyReason(finished, open, status) : QString();
    // An older reply that finishes late must not clear the pointer to a newer request, or abort
    // could no longer reach it.
    if (finished == reply)
        reply = nullptr;
    // Deletion waits for the event loop, since this slot runs inside the reply's own signal.
    finished->deleteLater();
    emit replyFinished(status, data);
    emit responseData(data);
}

QString HttpClient::emptyReplyReason(QNetworkReply* finished, bool open, int status) const
{
    const QString url = finished->url().toString();
    // Divided as a double, so 30000 ms reads as 30 s and 1500 ms as 1.5 s.
    if (!open)
        return QString("%1 did not answer within %2 s: the request timed out")
            .arg(url, QString::number(transferTimeoutMs / 1000.0));
    if (status == 0)
        return QString("%1 could not be reached: %2").arg(url, finished->errorString());
    return QString("%1 answered HTTP %2 with an empty body").arg(url).arg(status);
}

void HttpClient::abort()
{
    if (!reply)
        return;
    QNetworkReply* dropped = reply;
    reply = nullptr;
    // QNetworkReply::abort emits finished, so the connection is cut first; otherwise slotReadAll
    // would hand back an empty reply for a dropped request.
    dropped->disconnect(this);
    dropped->abort();
    dropped->deleteLater();
}

void HttpClient::get_info()
{
    // Posts an empty body; the empty content type makes MakeRequest leave that header unset.
    MakeRequest(node.url(Endpoint::getInfo), QString(), QString());
}

void HttpClient::abi_json_to_bin(const QString& body)
{
    MakeRequest(node.url(Endpoint::abiJsonToBin), jsonContentType, body);
}

void HttpClient::get_abi(const QString& body)
{
    MakeRequest(node.url(Endpoint::getAbi), jsonContentType, body);
}

void HttpClient::get_required_keys(const QString& body)
{
    MakeRequest(node.url(Endpoint::getRequiredKeys), jsonContentType, body);
}

void HttpClient::push_transaction(const QString& body)
{
    MakeRequest(node.url(Endpoint::pushTransaction), jsonContentType, body);
}

void HttpClient::push_transactions(const QString& body)
{
    MakeRequest(node.url(Endpoint::pushTransactions), jsonContentType, body);
}

void HttpClient::get_account(const QString& body)
{
    MakeRequest(node.url(Endpoint::getAccount), jsonContentType, body);
}

void HttpClient::get_table(const QString& body)
{
    MakeRequest(node.url(Endpoint::getTableRows), jsonContentType, body);
}

void HttpClient::get_block(const QString& body)
{
    MakeRequest(node.url(Endpoint::getBlock), jsonContentType, body);
}

void HttpClient::get_transactions(const QString& body)
{
    MakeRequest(node.url(Endpoint::getTransactions), jsonContentType, body);
}

void HttpClient::get_controlled_accounts(const QString& body)
{
    MakeRequest(node.url(Endpoint::getControlledAccounts), jsonContentType, body);
}
