#pragma once

#include "Chain/Abi.h"

#include <QSet>

// Builds an Abi's type table from its model; see Abi::fromModel for what
// it refuses. Resolution recurses only through suffixes and aliases, with
// a depth limit, so no ABI can exhaust the stack.
class AbiResolver {
public:
    explicit AbiResolver(Abi& abi);

    bool load(QString& error);
    // allowExtension: only a struct field may be a binary extension ("T$").
    int resolve(const QString& name, bool allowExtension, QString& error);

private:
    int addNode(const AbiNode& node);
    bool declareNames(QString& error);
    bool resolveStructs(QString& error);
    bool flattenStruct(int structIndex, const QVector<QVector<AbiMember>>& own, QString& error);
    bool resolveVariants(QString& error);
    bool resolveActions(QString& error);
    bool checkFinite(QString& error);
    int depthOf(int index, int level, QVector<int>& depths);

    Abi& abi;
    QHash<QString, QString> aliases;
    QSet<QString> resolvingAliases;
    QVector<int> structNodes;
    // The position in structNodes of a struct's node index.
    QHash<int, int> structOfNode;
    int resolveDepth = 0;
};
