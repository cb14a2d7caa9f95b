#pragma once

#include <QJsonObject>
#include <QString>

#include <cstdint>

// The symbol of a chain's core token, the one RAM and stake are paid in, as
// far as the node showed it: precision in the low byte, code above, as a
// packed symbol.
struct CoreSymbol {
    bool known = false;
    uint64_t symbol = 0;

    // "4,EOS", "EOS" and "0.0000 EOS"; empty when not known.
    QString text() const;
    QString code() const;
    QString amount(int64_t units) const;
};

// The quote connector of the first row of eosio's rammarket table, from a
// get_table_rows reply read as JSON: the system contract sells RAM for the
// core token there.
CoreSymbol coreSymbolOfRamMarket(const QJsonObject& reply);

// The symbol of get_account's core_liquid_balance, which the node reads in
// the core token; none for an account that holds none of it.
CoreSymbol coreSymbolOfAccount(const QJsonObject& reply);

// Why a stake typed into the input named field cannot go to the node: it is
// in another symbol than the known core symbol. Empty when it is in the core
// symbol, when the core symbol is not known (the node judges) and when the
// text is no asset (packing names that).
QString stakeSymbolProblem(const QString& field, const QString& stake, const CoreSymbol& core);
