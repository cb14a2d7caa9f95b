/*
 * Fills in an account summary with two requests in a row, the second sent from the first one's
 * reply handler. The member summary carries the data between them, so each handler changes only
 * its own part. A reply that is not a 2xx leaves that part as it was and the run still ends in
 * success.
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

QByteArray body(const QJsonObject& json)
{
    return QJsonDocument(json).toJson(QJsonDocument::Indented);
}

} // namespace

void AccountSummaryQuery::send(const NodeAddress& address, const AccountSummary& account, const QString& symbol)
{
    summary = account;
    begin(address);
    QJsonObject request {{"code", "eosio.token"}, {"account", account.name}};
    if (!symbol.isEmpty())
        request.insert("symbol", symbol);
    post(address.url(Endpoint::getCurrencyBalance), body(request), "get_currency_balance",
        [this](int status, const QByteArray& data) { onBalance(status, data); });
}

void AccountSummaryQuery::onBalance(int status, const QByteArray& data)
{
    const QJsonDocument reply = QJsonDocument::fromJson(data);
    if (isSuccess(status) && reply.isArray()) {
        QStringList balances;
        for (const QJsonValue& asset : reply.array())
            balances.append(asset.toString());
        // An empty array is an answer too: the account holds no balance, shown as "none", unlike a
        // balance that could not be read.
        summary.coreBalance = balances.isEmpty() ? QStringLiteral("none") : balances.join(", ");
    }
    post(node().url(Endpoint::getRawAbi), body({{"account_name", summary.name}}), "get_raw_abi",
        [this](int replyStatus, const QByteArray& reply) { onRawAbi(replyStatus, reply); });
}

void AccountSummaryQuery::onRawAbi(int status, const QByteArray& data)
{
    const QJsonObject reply = QJsonDocument::fromJson(data).object();
    if (isSuccess(status))
        summary.codeHash = reply.value("code_hash").toString();
    // The job ends before the summary goes out, so a receiver of summaryRead finds it finished.
    finish(JobResult::success());
    emit summaryRead(summary);
}
