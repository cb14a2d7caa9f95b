#pragma once

#include "Jobs/CoreSymbol.h"
#include "Protocol/HttpClient.h"

#include <QObject>

#include <memory>

// Reads a chain's core symbol: the quote of eosio's rammarket table where
// the system contract keeps one, else the symbol of the account's
// core_liquid_balance. Error replies are answers here, not failures: a
// node without the table or without the account says so, and the next
// source is asked. Neither request is shown: the stages of the job that
// asks are.
class CoreSymbolQuery : public QObject {
    Q_OBJECT

public:
    explicit CoreSymbolQuery(QObject* parent = nullptr);
    ~CoreSymbolQuery() override;

    // account: whose balance is read when the table gives no symbol; empty
    // for the table alone. A run still going is dropped.
    void send(const NodeAddress& node, const QString& account);
    bool isRunning() const { return running; }

signals:
    // Not known when neither source showed it.
    void finished(const CoreSymbol& symbol);

private:
    void onRamMarket(const QByteArray& data);
    void onAccount(const QByteArray& data);
    void await(void (CoreSymbolQuery::*handler)(const QByteArray&));

    std::unique_ptr<HttpClient> client;
    QString account;
    bool running = false;
};
