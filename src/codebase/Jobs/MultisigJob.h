#pragma once

#include "Jobs/PushJob.h"

#include <QString>

// A push of one of eosio.msig's actions: a refusal by the contract is
// followed by what it means for the proposal and what to do.
class MultisigJob : public PushJob {
    Q_OBJECT

public:
    using PushJob::PushJob;

    // Starts the push of the action unless a push is running.
    JobResult start(const NodeAddress& node, const PushAction& action);

protected:
    // The eosio.msig action pushed, whose refusals are explained.
    void setMsigAction(const QString& name)
    {
        msigAction = name;
        meaning.clear();
    }
    void stageFailed(const QString& stage, const QByteArray& reply) override;
    QString failureNote(const QString& stage) const override;

private:
    QString msigAction;
    QString meaning;
};

// What eosio.msig's refusal of the action means, in plain words; empty for
// a reply that is not one of its refusals.
QString multisigRefusalMeaning(const QString& action, const QByteArray& reply);
