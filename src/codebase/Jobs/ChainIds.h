#pragma once

#include "Chain/TypeChainId.h"
#include "Protocol/NodeAddress.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>

// A chain the user pinned to the chain id its node named first: a node at
// its address that names another one is refused before anything is signed.
struct ChainPin {
    QString chainName;
    TypeChainId chainId;
};

// The chain id each node named when a job last signed for it. A node that
// names another one later is either a different chain behind the same
// address or lying; the user decides before anything is signed for it,
// unless the chain at that address is pinned, which refuses it.
class ChainIds {
public:
    std::optional<TypeChainId> known(const NodeAddress& node) const;
    void remember(const NodeAddress& node, const TypeChainId& chainId);

    // The pins of the window's chains, each by its node's address, given as
    // values whenever the list changes.
    void setPins(const QHash<QString, ChainPin>& byAddress) { pins = byAddress; }
    std::optional<ChainPin> pinned(const NodeAddress& node) const;
    static QString addressKey(const NodeAddress& node) { return node.url(QString()); }

    // Told of every chain id a node names to a job, before it is checked:
    // the window records the first one of each chain.
    void onRead(std::function<void(const NodeAddress&, const TypeChainId&)> hook) { readHook = std::move(hook); }
    void read(const NodeAddress& node, const TypeChainId& chainId) const;

private:
    QHash<QString, TypeChainId> byNode;
    QHash<QString, ChainPin> pins;
    std::function<void(const NodeAddress&, const TypeChainId&)> readHook;
};
