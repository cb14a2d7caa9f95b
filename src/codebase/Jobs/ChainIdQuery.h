#pragma once

#include "Chain/TypeChainId.h"
#include "Jobs/NodeJob.h"

// The node's chain id from get_info, section 0, by the rules of every job:
// no reply, an error, a status other than 2xx, or a reply without 64
// hexadecimal digits as "chain_id" ends it with the reason.
class ChainIdQuery : public NodeJob {
    Q_OBJECT

public:
    using NodeJob::NodeJob;

    // Starts the query unless one is running.
    JobResult start(const NodeAddress& node);
    // The chain id the query that succeeded read.
    const TypeChainId& chainId() const { return read; }

private:
    TypeChainId read;
};
