#pragma once

#include "Chain/SignedTransaction.h"
#include "Jobs/NodeJob.h"

#include <QByteArray>
#include <QString>

// What the Push page gathers for one push, taken whole when the job starts.
struct PushInputs {
    NodeAddress node;
    QString contract;
    QString action;
    QString permission;
    QString arguments;
};

// Sends one contract action as a signed transaction in four stages, each
// started by the reply of the one before: abi_json_to_bin, get_info,
// get_required_keys, then push_transaction of the transaction signed with a
// wallet key. Sections 0 to 3 carry the stages' requests and replies.
class PushJob : public NodeJob {
    Q_OBJECT

public:
    using NodeJob::NodeJob;

    // Starts the job unless one is running. Arguments that are empty or not
    // JSON start nothing: the result names what is wrong with them.
    JobResult start(const PushInputs& inputs);

    // The abi_json_to_bin body for the inputs; empty when the arguments are
    // not JSON, with the reason in *error.
    static QByteArray abiJsonToBinBody(const PushInputs& inputs, QString* error);

private:
    void abiJsonToBinReturned(const QByteArray& reply);
    void getInfoReturned(const QByteArray& reply);
    void requiredKeysReturned(const QByteArray& reply);
    void pushReturned(const QByteArray& reply);

    PushInputs inputs;
    QByteArray binargsReply;
    SignedTransaction transaction;
};
