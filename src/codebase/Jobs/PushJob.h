#pragma once

#include "Chain/SignedTransaction.h"
#include "Chain/TypeChainId.h"
#include "Jobs/NodeJob.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

// What the Push page gathers for one push, taken whole when the job starts.
struct PushInputs {
    NodeAddress node;
    QString contract;
    QString action;
    QString permission;
    QString arguments;
};

// Sends one contract action as a signed transaction, each stage started by
// the one before: get_abi of the contract (or the ABI kept from an earlier
// push), packing the arguments by it, get_info for the head block and the
// chain id, get_required_keys, get_account of the authorizing accounts (to
// refuse a required key no declared authority lists), then
// push_transaction of the transaction signed over that chain id by every
// required key. Sections 0 to 3 carry get_abi, get_info, get_required_keys
// and push_transaction; section 4 carries the get_account reads.
class PushJob : public NodeJob {
    Q_OBJECT

public:
    using NodeJob::NodeJob;

    // Starts the job unless one is running. Arguments that are empty or not
    // JSON start nothing: the result names what is wrong with them.
    JobResult start(const PushInputs& inputs);

    // The arguments as a JSON document; null when they are empty or not
    // JSON, with the reason in *error.
    static QJsonDocument argumentsDocument(const QString& arguments, QString* error);

protected:
    void stageFailed(const QString& stage, const QByteArray& reply) override;
    JobKnowledge knowledge(const QString& stage) const override;

private:
    void pack(const Abi& abi);
    void getInfoReturned(const QJsonObject& info, const TypeChainId& chainId);
    void requiredKeysReturned(const QJsonObject& reply);
    void signAndPush();

    PushInputs inputs;
    QJsonDocument arguments;
    std::string actionData;
    TypeChainId chain;
    QJsonObject info;
    QJsonObject requiredKeys;
    // Mutable: its JSON form is made on demand, also when a refusal is explained.
    mutable SignedTransaction transaction;
};
