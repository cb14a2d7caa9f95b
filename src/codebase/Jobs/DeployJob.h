#pragma once

#include "Chain/AbiModel.h"
#include "Jobs/SigningJob.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>

// What a deploy sets on one account, read from its files before the job
// starts (DeployFiles).
struct DeployInputs {
    NodeAddress node;
    QString account;
    // The WebAssembly module for setcode; empty sets the ABI alone.
    QByteArray code;
    // The ABI for setabi, and its binary form as sent.
    AbiModel abi;
    QByteArray abiBinary;
    // RAM bought for the account, paid by it, by eosio::buyrambytes as the
    // transaction's first action; 0 buys none.
    quint32 buyRamBytes = 0;
};

// The RAM a deploy is charged and what the account has: quota -1 is
// unlimited (an account of a chain without the system contract).
struct DeployRam {
    qint64 charge = 0;
    qint64 quota = -1;
    qint64 usage = 0;
    // What the charge takes past the quota, by this estimate; 0 when it fits.
    qint64 shortfall() const { return quota < 0 ? 0 : qMax<qint64>(0, usage + charge - quota); }
};

Q_DECLARE_METATYPE(DeployRam)

// Nodes bill each byte of code ten times (setcode_ram_bytes_multiplier) and
// each byte of the ABI once, less what the code and ABI they replace took.
constexpr qint64 setcodeRamMultiplier = 10;
qint64 deployRamCharge(qint64 codeBytes, qint64 abiBytes);

// Sets a contract's code and ABI in one transaction (setcode with vmtype 0
// and vmversion 0, then setabi), or its ABI alone: get_account for the
// account's RAM, the signing job's stages, then get_code_hash and
// get_raw_abi, whose code_hash and abi_hash must be the SHA-256 of what was
// sent. A deploy, or its dry run, the node refuses for too little RAM
// (3080001) says how much to buy in ramShortfall.
class DeployJob : public SigningJob {
    Q_OBJECT

public:
    using SigningJob::SigningJob;

    // Starts the job unless one is running; an account name the chain would
    // read as another, or no ABI, starts nothing.
    JobResult start(const DeployInputs& inputs);
    // The same transaction through compute_transaction: the node runs it,
    // RAM charged and all, and keeps nothing; nothing is signed, and no hash
    // is checked after it.
    JobResult dryRun(const DeployInputs& inputs);

    // The bytes of RAM the node said the account lacked when it refused
    // the last push for them; 0 otherwise.
    qint64 ramShortfall() const { return lacking; }

    // Sections of the Output panel past the signing job's.
    static constexpr int accountSection = 0;
    static constexpr int codeHashSection = 6;
    static constexpr int rawAbiSection = 7;

signals:
    // The account's RAM, read before anything is signed.
    void ramRead(const DeployRam& ram);

protected:
    SignedTransaction transactionFor(const QJsonObject& info) override;
    void pushAccepted(const QString& told) override;
    void stageFailed(const QString& stage, const QByteArray& reply) override;
    QString failureNote(const QString& stage) const override;

private:
    JobResult run(const DeployInputs& inputs, bool dry);
    void accountRead(const QJsonObject& reply);
    void checkCodeHash();
    void checkAbiHash();
    // A shown request that is not one of HttpClient's endpoints; a node
    // that lacks it calls unknownEndpoint, when given, in place of failing.
    void sendShown(int section, const QString& endpoint, const QString& path, Handler handler,
        std::function<void()> unknownEndpoint = nullptr);
    bool codeHashMatches(const QJsonObject& reply, const QString& endpoint);

    DeployInputs inputs;
    bool dryWanted = false;
    qint64 lacking = 0;
    // The node refused setcode for code the account runs already.
    bool sameCode = false;
    QString told;
    bool codeHashInRawAbi = false;
};
