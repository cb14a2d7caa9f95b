/*
 * Extracts the core token's symbol from node replies, formats it, and checks a typed stake against
 * it. Both reply readers and the stake check go through ofAsset, so anything that does not parse
 * as an asset yields an unknown symbol, which formats as empty text and raises no problem.
 */
#include "Jobs/CoreSymbol.h"

#include "Chain/AbiAssetText.h"

#include <QJsonArray>

namespace {

CoreSymbol ofAsset(const QJsonValue& value)
{
    int64_t amount = 0;
    uint64_t symbol = 0;
    if (!value.isString() || !parseAsset(value.toString(), amount, symbol))
        return {};
    return {true, symbol};
}

// One whole token in smallest units: precision 4 gives 10000, which formats as "1.0000 EOS".
int64_t onePower(uint64_t symbol)
{
    int64_t one = 1;
    for (uint64_t i = 0; i < (symbol & 0xff); ++i)
        one *= 10;
    return one;
}

} // namespace

QString CoreSymbol::text() const
{
    QString formatted;
    return known && formatSymbol(symbol, formatted) ? formatted : QString();
}

QString CoreSymbol::code() const
{
    QString formatted;
    return known && formatSymbolCode(symbol >> 8, formatted) ? formatted : QString();
}

QString CoreSymbol::amount(int64_t units) const
{
    QString formatted;
    return known && formatAsset(units, symbol, formatted) ? formatted : QString();
}

CoreSymbol coreSymbolOfRamMarket(const QJsonObject& reply)
{
    // A reply without rows gives an empty object here, and so an unknown symbol.
    const QJsonObject row = reply.value("rows").toArray().at(0).toObject();
    return ofAsset(row.value("quote").toObject().value("balance"));
}

CoreSymbol coreSymbolOfAccount(const QJsonObject& reply)
{
    return ofAsset(reply.value("core_liquid_balance"));
}

QString stakeSymbolProblem(const QString& field, const QString& stake, const CoreSymbol& core)
{
    const CoreSymbol given = ofAsset(stake);
    // The whole symbol is compared, precision included: "1.00 EOS" is refused where the core
    // symbol is "4,EOS".
    if (!given.known || !core.known || given.symbol == core.symbol)
        return QString();
    return QString("%1: \"%2\" is in %3, but the core symbol of this chain is %4: stake in %5, e.g. \"%6\".")
        .arg(field, stake, given.text(), core.text(), core.code(), core.amount(onePower(core.symbol)));
}
