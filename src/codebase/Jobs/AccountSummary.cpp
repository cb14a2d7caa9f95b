/*
 * Turns a get_account reply into a summary, and reads the core symbol and the meaning of a code
 * hash from such data. Missing or mistyped JSON members become empty objects, arrays or strings,
 * which the helpers pass on as empty fields, so one absent member does not spoil the rest.
 */
#include "Jobs/AccountSummary.h"

#include <QJsonArray>

#include <cmath>

namespace {

// Nodes write 64-bit numbers as JSON numbers or, past 2^53, as strings.
std::optional<long long> integer(const QJsonValue& value)
{
    if (value.isDouble()) {
        const double number = value.toDouble();
        // Fractions are refused, and the bound lies just below 2^63, about 9.223e18, so the cast
        // cannot overflow.
        if (number == std::floor(number) && std::fabs(number) < 9.2e18)
            return static_cast<long long>(number);
        return std::nullopt;
    }
    bool ok = false;
    // A missing member reads as an empty string, which does not parse, and so ends as no value
    // rather than 0.
    const long long number = value.toString().toLongLong(&ok);
    return ok ? std::optional<long long>(number) : std::nullopt;
}

// Without a readable weight the text stands alone, so a missing weight is not shown as 0.
QString weighted(const QString& what, const QJsonValue& weight)
{
    const auto number = integer(weight);
    return number ? QStringLiteral("%1 (weight %2)").arg(what).arg(*number) : what;
}

PermissionSummary permission(const QJsonObject& json)
{
    PermissionSummary summary;
    summary.name = json.value("perm_name").toString();
    summary.parent = json.value("parent").toString();
    const QJsonObject auth = json.value("required_auth").toObject();
    summary.threshold = integer(auth.value("threshold"));
    for (const QJsonValue& key : auth.value("keys").toArray())
        summary.keys.append(weighted(key.toObject().value("key").toString(), key.toObject().value("weight")));
    for (const QJsonValue& account : auth.value("accounts").toArray()) {
        const QJsonObject level = account.toObject().value("permission").toObject();
        const QString text = level.value("actor").toString() + "@" + level.value("permission").toString();
        summary.accounts.append(weighted(text, account.toObject().value("weight")));
    }
    // A wait without a readable wait_sec is still listed, as "wait 0 s", so that its weight is not
    // lost.
    for (const QJsonValue& wait : auth.value("waits").toArray()) {
        const auto seconds = integer(wait.toObject().value("wait_sec"));
        summary.waits.append(
            weighted(QStringLiteral("wait %1 s").arg(seconds.value_or(0)), wait.toObject().value("weight")));
    }
    return summary;
}

ResourceLimit limit(const QJsonValue& value)
{
    const QJsonObject json = value.toObject();
    return {integer(json.value("used")), integer(json.value("available")), integer(json.value("max"))};
}

QString symbolOf(const QJsonValue& asset)
{
    // The second of the fields parted by spaces: "1.0000 SYS" gives "SYS", and a text without a
    // space gives an empty string.
    return asset.toString().section(' ', 1, 1);
}

} // namespace

std::optional<AccountSummary> parseAccountSummary(const QJsonObject& reply)
{
    // A reply that was not JSON arrives as an empty object and fails the account_name test.
    if (reply.contains("error") || !reply.value("account_name").isString())
        return std::nullopt;
    AccountSummary summary;
    summary.name = reply.value("account_name").toString();
    summary.created = reply.value("created").toString();
    for (const QJsonValue& json : reply.value("permissions").toArray())
        summary.permissions.append(permission(json.toObject()));
    summary.ramUsage = integer(reply.value("ram_usage"));
    summary.ramQuota = integer(reply.value("ram_quota"));
    summary.netWeight = integer(reply.value("net_weight"));
    summary.cpuWeight = integer(reply.value("cpu_weight"));
    // These two members share their names with the top-level weights but hold asset texts, so they
    // are kept as strings and not passed through integer.
    const QJsonObject resources = reply.value("total_resources").toObject();
    summary.netStaked = resources.value("net_weight").toString();
    summary.cpuStaked = resources.value("cpu_weight").toString();
    summary.netLimit = limit(reply.value("net_limit"));
    summary.cpuLimit = limit(reply.value("cpu_limit"));
    summary.coreBalance = reply.value("core_liquid_balance").toString();
    return summary;
}

QString coreSymbol(const QJsonObject& reply)
{
    const QJsonObject resources = reply.value("total_resources").toObject();
    // The first asset with a symbol decides. If the liquid balance is absent and the staked
    // net_weight is "1.0000 SYS", the result is "SYS".
    for (const QJsonValue& asset :
        {reply.value("core_liquid_balance"), resources.value("net_weight"), resources.value("cpu_weight")}) {
        if (!symbolOf(asset).isEmpty())
            return symbolOf(asset);
    }
    return QString();
}

bool isNoCode(const QString& codeHash)
{
    // An empty hash means not known. Without the first test it would count as all zeros, since 0
    // zeros equal a size of 0.
    return !codeHash.isEmpty() && codeHash.count('0') == codeHash.size();
}
