/*
 * Asks the node for get_info and keeps its chain id only if the text parses as one; otherwise the
 * job fails with the reason.
 */
#include "Jobs/ChainIdQuery.h"

#include <QJsonObject>

JobResult ChainIdQuery::start(const NodeAddress& node)
{
    if (isRunning())
        return JobResult::failure("get_info", "The node's chain id is already being read.");
    // Cleared first, so a failed run does not leave an earlier node's id behind.
    read = TypeChainId();
    begin(node);
    sendGetInfo(0, [this](const QJsonObject& info) {
        const std::optional<TypeChainId> chainId =
            TypeChainId::fromHex(info.value("chain_id").toString().toStdString());
        if (!chainId) {
            fail("get_info", "The node's get_info reply holds no chain id.");
            return;
        }
        read = *chainId;
        finish(JobResult::success());
    });
    return JobResult::success();
}
