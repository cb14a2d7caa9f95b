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

void HttpClient::MakeRequest(const QString& url, const QString& contentType, const QString& body)
{
    const QByteArray bytes = body.toUtf8();
    QNetworkRequest request;
    request.setHeader(QNetworkRequest::ContentLengthHeader, bytes.size());
    request.setUrl(QUrl(url, QUrl::TolerantMode));
    if (!contentType.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    request.setTransferTimeout(transferTimeoutMs);

    if (!manager)
        manager = std::make_unique<QNetworkAccessManager>();
    reply = manager->post(request, bytes);
    connect(reply, &QNetworkReply::finished, this, &HttpClient::slotReadAll);
}

void HttpClient::slotReadAll()
{
    auto* finished = qobject_cast<QNetworkReply*>(sender());
    if (!finished)
        return;
    // A reply aborted by the transfer timeout is already closed.
    const QByteArray data = finished->isOpen() ? finished->readAll() : QByteArray();
    if (finished == reply)
        reply = nullptr;
    finished->deleteLater();
    emit responseData(data);
}

void HttpClient::get_info()
{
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
