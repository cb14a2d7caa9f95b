/*
 * Looks up remembered chain ids and pins by the same address key, giving nothing for an address
 * not stored. Remembering an id replaces the earlier one for that address.
 */
#include "Jobs/ChainIds.h"

std::optional<TypeChainId> ChainIds::known(const NodeAddress& node) const
{
    const auto found = byNode.find(addressKey(node));
    if (found == byNode.end())
        return std::nullopt;
    return *found;
}

void ChainIds::remember(const NodeAddress& node, const TypeChainId& chainId)
{
    byNode.insert(addressKey(node), chainId);
}

std::optional<ChainPin> ChainIds::pinned(const NodeAddress& node) const
{
    const auto found = pins.find(addressKey(node));
    if (found == pins.end())
        return std::nullopt;
    return *found;
}

void ChainIds::read(const NodeAddress& node, const TypeChainId& chainId) const
{
    // Without a hook the id is simply not reported.
    if (readHook)
        readHook(node, chainId);
}
