#pragma once

#include "Jobs/MultisigActions.h"
#include "Jobs/NodeJob.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// One approval of a proposal: the level, and when it was given (for one
// provided) or last asked for again.
struct MultisigApproval {
    QString level;
    QString time;
};

// A proposal as eosio.msig keeps it in its tables proposal and approvals2.
struct MultisigProposal {
    ProposalId id;
    QByteArray packedTransaction;
    // Set once the approvals satisfy the transaction; empty before.
    QString earliestExec;
    QVector<MultisigApproval> requested;
    QVector<MultisigApproval> provided;
};

// Lists the proposals of one proposer: the rows of eosio.msig's table
// proposal in the proposer's scope (section 0), then those of approvals2
// (section 1), matched by proposal name. At most maxRows of each are read;
// the result says so when the proposer has more.
class ProposalsQuery : public NodeJob {
    Q_OBJECT

public:
    using NodeJob::NodeJob;

    // A proposer that is not an account name starts nothing.
    JobResult start(const NodeAddress& node, const QString& proposer);

    const QVector<MultisigProposal>& proposals() const { return listed; }

    static constexpr int maxRows = 500;

private:
    QByteArray body(const QString& table) const;
    void proposalsRead(const QJsonObject& reply);
    void approvalsRead(const QJsonObject& reply);

    QString proposer;
    QVector<MultisigProposal> listed;
    bool more = false;
};
