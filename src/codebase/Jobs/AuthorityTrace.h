#pragma once

#include "Chain/Transaction.h"

#include <QJsonObject>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

// One permission's authority as get_account lists it, keys in their "EOS"
// text; the entries carry their weights, as an explanation shows them.
struct PermissionAuthority {
    bool found = false;
    int threshold = 0;
    QStringList keys;
    QStringList keyEntries;
    QStringList accountLevels;
    QStringList accountEntries;
};

// The permissions ("actor@permission") a transaction declares, in the order
// of its actions, each once.
QStringList declaredLevels(const Transaction& transaction);

// Decides whether every key a node names as required is listed in the
// authority of a permission the transaction declares, or of a permission
// such an authority names, reading one account at a time with get_account.
// A node that lies could otherwise collect a signature by a key of the
// wallet that no declared authority can need.
class AuthorityTrace {
public:
    // Nodes follow permissions no deeper than their max_authority_depth (6
    // by default): a key below that can never count.
    static constexpr int maxDepth = 6;
    // An authority may name many accounts and they many more: reading at
    // most this many keeps a sprawling or hostile graph from turning one
    // push into endless requests.
    static constexpr int maxAccounts = 10;

    AuthorityTrace() = default;
    AuthorityTrace(const QStringList& declared, const QStringList& requiredKeys);

    // The account get_account must read next; empty once the trace is done.
    QString nextAccount();
    void addAccount(const QString& account, const QJsonObject& reply);

    // Empty when every required key is listed; else which key is not, and
    // the authority it was looked for in.
    QString refusal() const;

    // The permission's authority, when its account has been read.
    PermissionAuthority authority(const QString& level) const;

private:
    bool allFound() const;
    QString describe(const QString& level) const;

    QStringList declared;
    QStringList required;
    QSet<QString> found;
    // Levels still to look into, with their depth below a declared one.
    QList<QPair<QString, int>> queue;
    QSet<QString> queued;
    QMap<QString, QJsonObject> accounts;
    bool limitReached = false;
};
