#pragma once

#include "Chain/TypeChainId.h"
#include "Protocol/NodeAddress.h"

#include <QHash>
#include <QString>

#include <optional>

// The chain id each node named when a job last signed for it. A node that
// names another one later is either a different chain behind the same
// address or lying; the user decides before anything is signed for it.
class ChainIds {
public:
    std::optional<TypeChainId> known(const NodeAddress& node) const;
    void remember(const NodeAddress& node, const TypeChainId& chainId);

private:
    QHash<QString, TypeChainId> byNode;
};
