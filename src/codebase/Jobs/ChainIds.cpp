/*
 * Keeps one chain id per node, keyed by the node's URL; remembering again replaces the earlier id.
 */
#include "Jobs/ChainIds.h"

std::optional<TypeChainId> ChainIds::known(const NodeAddress& node) const
{
    const auto found = byNode.find(node.url(QString()));
    if (found == byNode.end())
        return std::nullopt;
    return *found;
}

void ChainIds::remember(const NodeAddress& node, const TypeChainId& chainId)
{
    byNode.insert(node.url(QString()), chainId);
}
