#pragma once

#include "Jobs/AccountSummary.h"
#include "Protocol/HttpClient.h"

#include <QObject>

#include <memory>

// Completes an account's summary with what get_account does not carry: the
// core balance (get_currency_balance on eosio.token) and the contract's code
// hash (get_raw_abi). A node without one of them leaves that part as
// get_account gave it.
class AccountSummaryQuery : public QObject {
    Q_OBJECT

public:
    explicit AccountSummaryQuery(QObject* parent = nullptr);
    ~AccountSummaryQuery() override;

    // symbol: the core symbol code, empty to ask for every balance. A run
    // still going is dropped.
    void send(const NodeAddress& node, const AccountSummary& summary, const QString& symbol);

    void setTransferTimeout(int ms) { transferTimeoutMs = ms; }

signals:
    void finished(const AccountSummary& summary);

private:
    void onBalance(int status, const QByteArray& data);
    void onRawAbi(int status, const QByteArray& data);

    std::unique_ptr<HttpClient> client;
    NodeAddress node;
    AccountSummary summary;
    int transferTimeoutMs = HttpClient::defaultTransferTimeoutMs;
};
