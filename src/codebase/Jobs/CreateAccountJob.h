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
    // What the creator buys and stakes for the new account; a chain without
    // the system contract takes newaccount alone and none of these.
    QString ramBytes = "8192";
    QString stakeNet = "0.0000 SYS";
    QString stakeCpu = "0.0000 SYS";
    bool transferStake = false;
};

// Creates an account with the system contract's newaccount action and two
// fresh key pairs (owner, then active): get_abi of eosio (or the ABI kept),
// packing the actions by it, get_info, get_required_keys, push_transaction,
// in sections 0 to 3. Where eosio has buyrambytes, the same transaction buys
// the RAM and, for a stake above zero, delegates NET and CPU to the new
// account. The new private keys are saved in the chosen wallet once the
// transaction is signed and before it is pushed, labelled pending, so that an
// account the node creates never has its keys only in memory; a save that
// fails ends the job unpushed. Once the node accepts the push the labels name
// the account's permissions.
class CreateAccountJob : public NodeJob {
    Q_OBJECT

public:
    using NodeJob::NodeJob;

    // Starts the job unless one is running or an input is empty; makes the
    // two key pairs first.
    JobResult start(const CreateAccountInputs& inputs);

    // Owner, then active; made when the job starts.
    const QVector<eos_key>& generatedKeys() const { return keys; }

    // The least RAM a new account may be given where RAM is bought: what one
    // with a single key for owner and for active uses, and some room.
    static constexpr quint32 minimumRamBytes = 3000;

protected:
    JobKnowledge knowledge(const QString& stage) const override;
    QString failureNote(const QString& stage) const override;

private:
    struct PackedAction {
        std::string name;
        std::string hexData;
    };

    void pack(const Abi& abi);
    bool packResources(const Abi& abi);
    bool packAction(const Abi& abi, const QString& name, const QJsonObject& arguments);
    void getInfoReturned(const QJsonObject& info, const TypeChainId& chainId);
    void requiredKeysReturned(const QJsonObject& reply);
    bool storeKeys();
    void pushAccepted();

    CreateAccountInputs inputs;
    quint32 ramBytes = 0;
    QVector<eos_key> keys;
    bool keysStored = false;
    std::vector<PackedAction> actions;
    TypeChainId chain;
    QJsonObject info;
    QJsonObject requiredKeys;
    // Mutable: its JSON form is made on demand, also when a refusal is explained.
    mutable SignedTransaction transaction;
};
