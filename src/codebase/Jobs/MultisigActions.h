#pragma once

#include "Jobs/PushJob.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// The account that runs the multisig contract.
inline const QString msigContract = QStringLiteral("eosio.msig");

// "actor@permission" as {"actor", "permission"}.
QJsonObject permissionLevelJson(const QString& level);

// A proposal as the page acts on it: who proposed it and its name.
struct ProposalId {
    QString proposer;
    QString name;
};

// The actions on a proposal, each pushed as one action of eosio.msig.
// level and account are typed as actor or actor@permission: approve and
// unapprove are declared by exactly the level they name; exec and cancel by
// the account, which is the executer or canceler. approve carries the
// SHA-256 of the proposal's packed transaction as reviewed, so that the
// approval counts for that transaction alone.
PushAction approveAction(const ProposalId& proposal, const QString& level, const QByteArray& packedTransaction);
PushAction unapproveAction(const ProposalId& proposal, const QString& level);
PushAction execAction(const ProposalId& proposal, const QString& account);
PushAction cancelAction(const ProposalId& proposal, const QString& account);
