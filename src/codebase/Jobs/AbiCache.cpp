/*
 * Keeps ABIs in a hash of hashes, first by the node's URL and then by account, so dropping an
 * account has to visit each node.
 */
#include "Jobs/AbiCache.h"

const AbiCache::Entry* AbiCache::find(const NodeAddress& node, const QString& account) const
{
    const auto kept = byNode.constFind(nodeKey(node));
    if (kept == byNode.constEnd())
        return nullptr;
    const auto entry = kept->constFind(account);
    // The pointer leads into the hash itself, so it must not be kept across a later store or drop.
    return entry == kept->constEnd() ? nullptr : &*entry;
}

void AbiCache::store(const NodeAddress& node, const QString& account, const Entry& entry)
{
    byNode[nodeKey(node)].insert(account, entry);
}

void AbiCache::drop(const QString& account)
{
    for (auto& accounts : byNode)
        accounts.remove(account);
}

QString AbiCache::nodeKey(const NodeAddress& node)
{
    return node.url(QString());
}
