#pragma once

#include "Chain/Abi.h"
#include "Protocol/NodeAddress.h"

#include <QByteArray>
#include <QHash>
#include <QString>

// The contract ABIs that jobs read from a node's get_abi, by node and
// account, kept until dropped: a contract's ABI changes only when its
// account sets a new one, which the user answers with Refresh, and which a
// failed packing or a push refused for its action data reveals.
class AbiCache {
public:
    struct Entry {
        Abi abi;
        // The get_abi reply as the node gave it, to show again.
        QByteArray reply;
    };

    // Null when nothing is kept for the account on that node.
    const Entry* find(const NodeAddress& node, const QString& account) const;
    void store(const NodeAddress& node, const QString& account, const Entry& entry);
    // On every node.
    void drop(const QString& account);

private:
    static QString nodeKey(const NodeAddress& node);

    QHash<QString, QHash<QString, Entry>> byNode;
};
