#pragma once

#include "Chain/Abi.h"
#include "Jobs/NodeJob.h"

#include <QString>

// Reads a contract's ABI, the one kept in the ABI cache or else by get_abi,
// by the rules of every job: no reply, one that is not JSON, a node error or
// an account without a contract ends it with the stage and the reason. The
// Push page offers the ABI's actions and makes templates from it.
class AbiQuery : public NodeJob {
    Q_OBJECT

public:
    using NodeJob::NodeJob;

    // Starts the query unless one is running.
    JobResult start(const NodeAddress& node, const QString& account);

    // The account of the last query started.
    QString account() const { return asked; }
    // The ABI of that account when the query succeeded.
    const Abi& abi() const { return read; }

private:
    QString asked;
    Abi read;
};
