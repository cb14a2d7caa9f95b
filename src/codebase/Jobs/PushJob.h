#pragma once

#include "Chain/JsonNumberTexts.h"
#include "Chain/SignedTransaction.h"
#include "Chain/TypeChainId.h"
#include "Jobs/SigningJob.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

#include <vector>

// One action as the Push page gathers it.
struct PushAction {
    QString contract;
    QString action;
    // The authorization as typed: actor (its active permission),
    // actor@permission, or a comma-separated list of them.
    QString permission;
    QString arguments;
};

// What the Push page gathers for one push, taken whole when the job starts:
// the actions of one transaction, in the order they run.
struct PushInputs {
    PushInputs(const NodeAddress& node, std::vector<PushAction> actions)
        : node(node)
        , actions(std::move(actions))
    {
    }
    PushInputs(const NodeAddress& node, const QString& contract, const QString& action, const QString& permission,
        const QString& arguments)
        : PushInputs(node, {{contract, action, permission, arguments}})
    {
    }

    NodeAddress node;
    std::vector<PushAction> actions;
};

// Sends contract actions as one signed transaction: get_abi of each
// contract they call (or the ABI kept from an earlier push), packing each
// action's arguments by its contract's ABI, then the signing job's stages,
// each action authorized by each permission it names.
class PushJob : public SigningJob {
    Q_OBJECT

public:
    using SigningJob::SigningJob;

    // Starts the job unless one is running. Arguments that are empty or not
    // JSON start nothing: the result names what is wrong with them.
    JobResult start(const PushInputs& inputs);
    // The same transaction, packed the same way, through compute_transaction
    // instead of signed and pushed: whether it would pass, and what it
    // would do. It needs no key and no unlocked wallet.
    JobResult dryRun(const PushInputs& inputs);

    // The arguments as a JSON document; null when they are empty or not
    // JSON, with the reason in *error.
    static QJsonDocument argumentsDocument(const QString& arguments, QString* error);

protected:
    void stageFailed(const QString& stage, const QByteArray& reply) override;
    SignedTransaction transactionFor(const QJsonObject& info) override;

    // The contracts whose ABIs are read, checked and kept: those the actions
    // call, each once, in the order first called.
    virtual QStringList contracts() const;
    // The authorization the signed transaction declares, as signAndPush
    // takes it: every level the actions name, each once.
    virtual QString authorization() const;
    // Once every action is packed, before anything is asked for signing;
    // false ends the job, which it has failed.
    virtual bool readyToSign() { return true; }
    // The actions as packed, in the order they run.
    std::vector<Action> packedActions() const;
    const Abi& abiOf(const QString& contract) const { return abis.find(contract).value(); }

private:
    // One action read from its inputs, packed once its ABI is read.
    struct Call {
        QString contract;
        QString action;
        QStringList levels;
        QJsonDocument arguments;
        // The texts of the arguments' numbers, which are signed as typed.
        JsonNumberTexts numbers;
        std::vector<unsigned char> data;
    };

    JobResult run(const PushInputs& inputs, bool dry);
    void fetchNextAbi();
    bool pack(Call& call, const Abi& abi);

    std::vector<Call> calls;
    bool dryRunWanted = false;
    QMap<QString, Abi> abis;
};
