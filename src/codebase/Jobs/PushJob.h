#pragma once

#include "Chain/JsonNumberTexts.h"
#include "Chain/SignedTransaction.h"
#include "Chain/TypeChainId.h"
#include "Jobs/SigningJob.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// What the Push page gathers for one push, taken whole when the job starts.
struct PushInputs {
    NodeAddress node;
    QString contract;
    QString action;
    // The authorization as typed: actor (its active permission),
    // actor@permission, or a comma-separated list of them.
    QString permission;
    QString arguments;
};

// Sends one contract action as a signed transaction: get_abi of the contract
// (or the ABI kept from an earlier push), packing the arguments by it, then
// the signing job's stages, the action authorized by each permission named.
class PushJob : public SigningJob {
    Q_OBJECT

public:
    using SigningJob::SigningJob;

    // Starts the job unless one is running. Arguments that are empty or not
    // JSON start nothing: the result names what is wrong with them.
    JobResult start(const PushInputs& inputs);

    // The arguments as a JSON document; null when they are empty or not
    // JSON, with the reason in *error.
    static QJsonDocument argumentsDocument(const QString& arguments, QString* error);

protected:
    void stageFailed(const QString& stage, const QByteArray& reply) override;
    SignedTransaction transactionFor(const QJsonObject& info) override;

private:
    void pack(const Abi& abi);

    PushInputs inputs;
    QStringList levels;
    QJsonDocument arguments;
    // The texts of the arguments' numbers, which are signed as typed.
    JsonNumberTexts numbers;
    std::vector<unsigned char> actionData;
};
