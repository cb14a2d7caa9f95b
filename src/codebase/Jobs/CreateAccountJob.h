#pragma once

#include "Chain/Abi.h"
#include "Chain/SignedTransaction.h"
#include "Chain/TypeChainId.h"
#include "Crypto/EosKey.h"
#include "Jobs/CoreSymbolQuery.h"
#include "Jobs/SigningJob.h"
#include "Wallet/KeyKeeper.h"

#include <QJsonObject>
#include <QString>
#include <QVector>

#include <optional>

// What the Create-account page gathers, taken whole when the job starts.
struct CreateAccountInputs {
    NodeAddress node;
    QString creator;
    QString newName;
    QString wallet;
    // What the creator buys and stakes for the new account; a chain without
    // the system contract takes newaccount alone and none of these. A stake
    // left empty is none. Initialised, so that inputs written as {node,
    // creator, name, wallet} stay whole.
    QString ramBytes = "8192";
    QString stakeNet = QString();
    QString stakeCpu = QString();
    bool transferStake = false;
    // Keys the user holds, typed or pasted, for owner and active: the
    // account gets exactly these, and no wallet is needed or given a key.
    // Off, two fresh key pairs are made and kept in the wallet.
    bool typedKeys = false;
    QString ownerKey = QString();
    QString activeKey = QString();
};

// Creates an account with the system contract's newaccount action and two
// fresh key pairs (owner, then active), or the two public keys typed:
// get_abi of eosio (or the ABI kept), packing the actions by it, then the
// signing job's stages, the actions authorized by the creator's active
// level. Where eosio has buyrambytes, the same transaction buys the RAM and,
// for a stake other than zero, delegates NET and CPU to the new account; the
// chain's core symbol is read first (CoreSymbolQuery, not shown in a
// section), and a stake in another symbol ends the job before anything is
// signed. Typed keys are read before anything is sent, and nothing is stored
// for them. New private keys are saved in the chosen wallet once the
// transaction is signed and before it is pushed, labelled pending, so that an
// account the node creates never has its keys only in memory; a save that
// fails ends the job unpushed. Once the node accepts the push, or a push
// whose reply was lost is found in a block, the labels name the account's
// permissions; one not found by its expiration labels them as keys of an
// account that was not made; one that cannot be told keeps them pending.
class CreateAccountJob : public SigningJob {
    Q_OBJECT

public:
    // Signs with the keys the signer holds and keeps the new ones with the
    // keeper; both must outlive the job.
    CreateAccountJob(const KeySigner& signer, KeyKeeper& keeper, QObject* parent = nullptr);

    // Starts the job unless one is running, an input is empty or a typed
    // key is no public key (the reason names its box); makes the two key
    // pairs first when none are typed.
    JobResult start(const CreateAccountInputs& inputs);

    // Owner, then active; made when the job starts, none for typed keys.
    const QVector<eos_key>& generatedKeys() const { return keys; }
    // What the last job started with: keys typed or made.
    bool usesTypedKeys() const { return inputs.typedKeys; }

    // The least RAM a new account may be given where RAM is bought: what one
    // with a single key for owner and for active uses, and some room.
    static constexpr quint32 minimumRamBytes = 3000;
    // What a job says once the account is made: with typed keys, with new ones.
    static inline const QString typedKeysCreated = "The account was created with the keys typed.";
    static inline const QString newKeysCreated = "The account was created and its keys stored.";

signals:
    // The chain's core symbol as read for the stakes: zeroAmount is "0.0000
    // EOS" in its precision. Not sent where the symbol could not be read.
    void coreSymbolRead(const QString& zeroAmount);

protected:
    QString failureNote(const QString& stage) const override;
    SignedTransaction transactionFor(const QJsonObject& info) override;
    bool readyToPush() override;
    void pushAccepted(const QString& told) override;
    void pushMissed() override;
    void dropped() override;

private:
    struct PackedAction {
        std::string name;
        std::vector<unsigned char> data;
    };

    void pack(const Abi& abi);
    void coreSymbolReturned(const CoreSymbol& core);
    bool packResources(const Abi& abi, const CoreSymbol& core);
    bool packStake(const Abi& abi, const CoreSymbol& core);
    void readHeadBlock();
    bool packAction(const Abi& abi, const QString& name, const QJsonObject& arguments);
    bool storeKeys();
    void label(const QString& owner, const QString& active);

    KeyKeeper& keeper;
    CreateAccountInputs inputs;
    CoreSymbolQuery coreSymbolQuery;
    // eosio's ABI, kept while the core symbol is read.
    std::optional<Abi> systemAbi;
    quint32 ramBytes = 0;
    QVector<eos_key> keys;
    // The owner and active keys the account gets, as given to the packer.
    QString ownerKey;
    QString activeKey;
    bool keysStored = false;
    bool accountMissed = false;
    std::vector<PackedAction> actions;
};
