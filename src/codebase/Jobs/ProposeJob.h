#pragma once

#include "Jobs/MultisigJob.h"

#include <QString>
#include <QStringList>

// What a proposal adds to the actions it holds: who proposes it (the
// account that signs the propose action, actor or actor@permission), its
// name, the approvals it asks for (actor@permission, comma separated) and
// how long after the node's head block time it may run.
struct ProposalInputs {
    QString proposer;
    QString name;
    QString requested;
    int expiresInHours = 24;

    // The proposal, with its inner transaction expiring at expiration
    // (a node's time text), as eosio.msig's propose takes it.
    QJsonObject proposeArguments(const std::vector<Action>& actions, const QString& expiration) const;
};

// Proposes contract actions to eosio.msig instead of pushing them: the
// actions are packed by their contracts' ABIs as a push packs them, put in
// a transaction that expires as chosen (reference block 0, as eosio.msig
// stores it, since it is never pushed itself), and that transaction is the
// trx of one propose action, packed by eosio.msig's ABI and signed by the
// proposer.
class ProposeJob : public MultisigJob {
    Q_OBJECT

public:
    using MultisigJob::MultisigJob;

    // Starts the job unless one is running; a name, approval or proposer
    // that the chain would not read as written starts nothing.
    JobResult start(const PushInputs& inner, const ProposalInputs& proposal);

    // The longest a proposal may wait: a year.
    static constexpr int maxHours = 24 * 366;

protected:
    QStringList contracts() const override;
    QString authorization() const override;
    bool readyToSign() override;
    SignedTransaction transactionFor(const QJsonObject& info) override;

private:
    std::vector<Action> proposeAction(const QString& expiration, QString* error) const;

    ProposalInputs proposal;
    QString proposerLevel;
};
