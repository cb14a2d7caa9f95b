/*
 * Asks a node for its core symbol in up to two steps: the RAM market table first, then the
 * account's balance if the table gave nothing and an account was named. One client serves both
 * requests, and await switches its reply signal to the handler of the current step. Each run that
 * is not dropped ends with finished.
 */
#include "Jobs/CoreSymbolQuery.h"

#include "Jobs/NodeReply.h"

#include <QJsonDocument>

namespace {

QString body(const QJsonObject& json)
{
    return QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Indented));
}

// The reply's object, or none for an error, an empty or a non-JSON reply.
QJsonObject answer(const QByteArray& data)
{
    const NodeReply reply = readNodeReply(data);
    return reply.ok ? reply.object : QJsonObject();
}

} // namespace

CoreSymbolQuery::CoreSymbolQuery(QObject* parent)
    : QObject(parent)
{
}

CoreSymbolQuery::~CoreSymbolQuery()
{
    if (client)
        client->disconnect(this);
}

void CoreSymbolQuery::send(const NodeAddress& node, const QString& owner)
{
    if (client) {
        client->disconnect(this);
        // Deletion is deferred because send may be called from a finished handler, while this
        // client is still emitting its reply.
        client.release()->deleteLater();
    }
    client = std::make_unique<HttpClient>();
    client->setNode(node);
    account = owner;
    running = true;
    await(&CoreSymbolQuery::onRamMarket);
    client->get_table(
        body({{"code", "eosio"}, {"scope", "eosio"}, {"table", "rammarket"}, {"json", true}, {"limit", 1}}));
}

void CoreSymbolQuery::await(void (CoreSymbolQuery::*handler)(const QByteArray&))
{
    // Without this the previous step's handler would also receive the next reply.
    client->disconnect(this);
    connect(client.get(), &HttpClient::responseData, this, handler);
}

void CoreSymbolQuery::onRamMarket(const QByteArray& data)
{
    const CoreSymbol symbol = coreSymbolOfRamMarket(answer(data));
    if (symbol.known || account.isEmpty()) {
        client->disconnect(this);
        // Cleared before the signal, so a listener sees the query idle and can start another.
        running = false;
        emit finished(symbol);
        return;
    }
    await(&CoreSymbolQuery::onAccount);
    client->get_account(body({{"account_name", account}}));
}

void CoreSymbolQuery::onAccount(const QByteArray& data)
{
    client->disconnect(this);
    running = false;
    emit finished(coreSymbolOfAccount(answer(data)));
}
