#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// What a developer looks for in a get_account reply, read member by member:
// a member the reply lacks stays empty, so a 2018 node's shorter reply reads
// as well as today's.
struct PermissionSummary {
    QString name;
    QString parent;
    std::optional<long long> threshold;
    // "EOS... (weight 1)", "alice@active (weight 1)", "wait 10 s (weight 1)".
    QStringList keys;
    QStringList accounts;
    QStringList waits;
};

// used, available and max in the resource's unit; -1 means unlimited.
struct ResourceLimit {
    std::optional<long long> used;
    std::optional<long long> available;
    std::optional<long long> max;
};

struct AccountSummary {
    QString name;
    QString created;
    QVector<PermissionSummary> permissions;
    std::optional<long long> ramUsage;
    std::optional<long long> ramQuota;
    std::optional<long long> netWeight;
    std::optional<long long> cpuWeight;
    // The stake as asset texts ("1.0000 SYS"), when the reply gives them.
    QString netStaked;
    QString cpuStaked;
    ResourceLimit netLimit;
    ResourceLimit cpuLimit;
    // core_liquid_balance; get_currency_balance's answer replaces it.
    QString coreBalance;
    // The contract's code hash; empty when not known, all zeros for none.
    QString codeHash;
};

// Nothing when the reply is not an account (an error reply, not JSON).
std::optional<AccountSummary> parseAccountSummary(const QJsonObject& reply);

// The core token's symbol code ("SYS") as far as the reply shows it, empty
// when it shows no asset.
QString coreSymbol(const QJsonObject& reply);

// A code hash of all zeros: the account has no contract.
bool isNoCode(const QString& codeHash);
