/*
 * Completes a summary with two requests in a row on one HttpClient: the balance reply starts the
 * raw ABI request, and the reply to that emits finished. A failed request leaves its field
 * unchanged and does not stop the run. The summary member carries the result between the two
 * handlers.
 */
#include "Jobs/AccountSummaryQuery.h"

#include "Protocol/EndpointPaths.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

bool isSuccess(int status)
{
    return status >= 200 && status < 300;
}

QString body(const QJsonObject& json)
{
    return QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Indented));
}

} // namespace

AccountSummaryQuery::AccountSummaryQuery(QObject* parent)
    : QObject(parent)
{
}

AccountSummaryQuery::~AccountSummaryQuery()
{
    // The client is a member and is destroyed after this body, so a signal it sent then would
    // reach an object already partly gone.
    if (client)
        client->disconnect(this);
}

void AccountSummaryQuery::send(const NodeAddress& address, const AccountSummary& account, const QString& symbol)
{
    if (client) {
        client->disconnect(this);
        // Deletion waits for the event loop, because a slot of finished may call send again while
        // the old client is still emitting its reply.
        client.release()->deleteLater();
    }
    client = std::make_unique<HttpClient>();
    client->setTransferTimeout(transferTimeoutMs);
    node = address;
    summary = account;

    QJsonObject request {{"code", "eosio.token"}, {"account", account.name}};
    if (!symbol.isEmpty())
        request.insert("symbol", symbol);
    connect(client.get(), &HttpClient::replyFinished, this, &AccountSummaryQuery::onBalance);
    client->MakeRequest(node.url(Endpoint::getCurrencyBalance), jsonContentType, body(request));
}

void AccountSummaryQuery::onBalance(int status, const QByteArray& data)
{
    const QJsonDocument reply = QJsonDocument::fromJson(data);
    // An empty array is a real answer and shows as "none", whereas an error reply keeps the
    // balance from get_account.
    if (isSuccess(status) && reply.isArray()) {
        QStringList balances;
        for (const QJsonValue& asset : reply.array())
            balances.append(asset.toString());
        summary.coreBalance = balances.isEmpty() ? QStringLiteral("none") : balances.join(", ");
    }
    // Both replies come through the same signal, so the slot is exchanged before the second
    // request. Otherwise onBalance would receive the ABI reply too.
    client->disconnect(this);
    connect(client.get(), &HttpClient::replyFinished, this, &AccountSummaryQuery::onRawAbi);
    client->MakeRequest(node.url(Endpoint::getRawAbi), jsonContentType, body({{"account_name", summary.name}}));
}

void AccountSummaryQuery::onRawAbi(int status, const QByteArray& data)
{
    client->disconnect(this);
    const QJsonObject reply = QJsonDocument::fromJson(data).object();
    if (isSuccess(status))
        summary.codeHash = reply.value("code_hash").toString();
    // Emitted whatever the status, so the caller gets a summary even when both requests failed.
    emit finished(summary);
}
