#pragma once

#include "Jobs/CoreSymbol.h"
#include "Jobs/NodeJob.h"

#include <QByteArray>
#include <QString>

// Reads a chain's core symbol: the quote of eosio's rammarket table where
// the system contract keeps one, else the symbol of the account's
// core_liquid_balance. Error replies are answers here, not failures: a
// node without the table or without the account says so, and the next
// source is asked. Neither request is shown: the stages of the job that
// asks are.
class CoreSymbolQuery : public NodeJob {
    Q_OBJECT

public:
    using NodeJob::NodeJob;

    // account: whose balance is read when the table gives no symbol; empty
    // for the table alone. A run still going is dropped.
    void send(const NodeAddress& node, const QString& account);

signals:
    // Not known when neither source showed it. Sent right after finished().
    void symbolRead(const CoreSymbol& symbol);

private:
    void onRamMarket(int status, const QByteArray& data);
    void onAccount(int status, const QByteArray& data);
    void done(const CoreSymbol& symbol);

    QString account;
};
