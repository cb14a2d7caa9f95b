/*
 * Runs a single ABI fetch as a NodeJob and keeps the result for the accessors.
 */
#include "Jobs/AbiQuery.h"

JobResult AbiQuery::start(const NodeAddress& node, const QString& account)
{
    if (isRunning())
        return JobResult::failure("get_abi", "The contract's ABI is already being read.");
    asked = account;
    // Cleared first, so that a failed run does not leave an earlier account's ABI behind.
    read = Abi();
    begin(node);
    fetchAbi(0, account, [this](const Abi& abi) {
        read = abi;
        finish(JobResult::success());
    });
    return JobResult::success();
}
