#pragma once

#include "Chain/Abi.h"
#include "Jobs/NodeJob.h"
#include "Jobs/ProposalsQuery.h"

#include <QJsonObject>
#include <QMap>
#include <QStringList>

// Reads one proposal's transaction for review: eosio.msig's ABI (section
// 0) unpacks the stored transaction, then each contract its actions call
// gives its ABI (a section each), by which each action's data is decoded.
// An action its contract's ABI cannot read keeps its data as hexadecimal
// text, with the reason beside it.
class ProposalReview : public NodeJob {
    Q_OBJECT

public:
    using NodeJob::NodeJob;

    JobResult start(const NodeAddress& node, const MultisigProposal& proposal);

    const MultisigProposal& proposal() const { return reviewed; }
    // The transaction as eosio.msig's ABI reads it, each action's "data"
    // decoded and its bytes in "hex_data".
    const QJsonObject& transaction() const { return decoded; }

private:
    void readNextAbi();
    void decodeActions();

    MultisigProposal reviewed;
    QJsonObject decoded;
    QStringList contracts;
    QMap<QString, Abi> abis;
};
