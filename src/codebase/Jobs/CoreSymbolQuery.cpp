/*
 * Finds the core token's symbol from the RAM market's row, or else from an account's liquid
 * balance. Each reply handler either ends the job through done or sends the next request, so
 * symbolRead comes once for a run that gets that far.
 */
#include "Jobs/CoreSymbolQuery.h"

#include "Jobs/NodeReply.h"
#include "Protocol/EndpointPaths.h"

#include <QJsonDocument>

namespace {

QByteArray body(const QJsonObject& json)
{
    return QJsonDocument(json).toJson(QJsonDocument::Indented);
}

// The reply's object, or none for an error, an empty or a non-JSON reply.
QJsonObject answer(int status, const QByteArray& data)
{
    // An error becomes an empty object, in which no symbol is found, so a refused first request
    // leads on to the second instead of failing the job.
    const NodeReply reply = readNodeReply(data, status);
    return reply.ok ? reply.object : QJsonObject();
}

} // namespace

void CoreSymbolQuery::send(const NodeAddress& address, const QString& owner)
{
    account = owner;
    begin(address);
    post(address.url(Endpoint::getTableRows),
        body({{"code", "eosio"}, {"scope", "eosio"}, {"table", "rammarket"}, {"json", true}, {"limit", 1}}),
        "get_table_rows", [this](int status, const QByteArray& data) { onRamMarket(status, data); });
}

void CoreSymbolQuery::onRamMarket(int status, const QByteArray& data)
{
    const CoreSymbol symbol = coreSymbolOfRamMarket(answer(status, data));
    // Without an owner there is no account to fall back on, and the unknown symbol is the answer.
    if (symbol.known || account.isEmpty()) {
        done(symbol);
        return;
    }
    post(node().url(Endpoint::getAccount), body({{"account_name", account}}), "get_account",
        [this](int replyStatus, const QByteArray& reply) { onAccount(replyStatus, reply); });
}

void CoreSymbolQuery::onAccount(int status, const QByteArray& data)
{
    done(coreSymbolOfAccount(answer(status, data)));
}

void CoreSymbolQuery::done(const CoreSymbol& symbol)
{
    // Success means only that the asking is over: receivers of symbolRead have to check known
    // before using the symbol.
    finish(JobResult::success());
    emit symbolRead(symbol);
}
