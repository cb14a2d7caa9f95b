#pragma once

#include "Chain/SignedTransaction.h"
#include "Chain/TypeChainId.h"
#include "Crypto/EosKey.h"
#include "Jobs/NodeJob.h"

#include <QJsonObject>
#include <QString>
#include <QVector>

// What the Create-account page gathers, taken whole when the job starts.
struct CreateAccountInputs {
    NodeAddress node;
    QString creator;
    QString newName;
    QString wallet;
};

// Creates an account with the system contract's newaccount action and two
// fresh key pairs (owner, then active): get_abi of eosio (or the ABI kept),
// packing newaccount by it, get_info, get_required_keys, push_transaction,
// in sections 0 to 3. When the node accepts the push the new private keys go
// into the chosen wallet.
class CreateAccountJob : public NodeJob {
    Q_OBJECT

public:
    using NodeJob::NodeJob;

    // Starts the job unless one is running or an input is empty; makes the
    // two key pairs first.
    JobResult start(const CreateAccountInputs& inputs);

    // Owner, then active; made when the job starts.
    const QVector<eos_key>& generatedKeys() const { return keys; }

signals:
    // The keys exist nowhere else: they did not reach a wallet and its file,
    // or the node's reply could not be read. The user must copy them.
    void keysUnstored(const QString& message);

protected:
    void stageFailed(const QString& stage, const QByteArray& reply) override;
    JobKnowledge knowledge(const QString& stage) const override;

private:
    void pack(const Abi& abi);
    void getInfoReturned(const QJsonObject& info, const TypeChainId& chainId);
    void requiredKeysReturned(const QJsonObject& reply);
    void pushReturned();
    void storeKeys();

    CreateAccountInputs inputs;
    QVector<eos_key> keys;
    std::string actionData;
    TypeChainId chain;
    QJsonObject info;
    QJsonObject requiredKeys;
    // Mutable: its JSON form is made on demand, also when a refusal is explained.
    mutable SignedTransaction transaction;
};
