#pragma once

#include "Jobs/AccountSummary.h"
#include "Jobs/NodeJob.h"

#include <QByteArray>

// Completes an account's summary with what get_account does not carry: the
// core balance (get_currency_balance on eosio.token) and the contract's code
// hash (get_raw_abi). A node without one of them leaves that part as
// get_account gave it. Neither request is shown.
class AccountSummaryQuery : public NodeJob {
    Q_OBJECT

public:
    using NodeJob::NodeJob;

    // symbol: the core symbol code, empty to ask for every balance. A run
    // still going is dropped.
    void send(const NodeAddress& node, const AccountSummary& summary, const QString& symbol);

signals:
    // Sent right after finished().
    void summaryRead(const AccountSummary& summary);

private:
    void onBalance(int status, const QByteArray& data);
    void onRawAbi(int status, const QByteArray& data);

    AccountSummary summary;
};
