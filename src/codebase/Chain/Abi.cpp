/*
 * Reads an ABI from JSON or binary into an AbiModel, then has AbiResolver fill the node table and
 * the name lookups that the queries use.
 */
#include "Chain/Abi.h"

#include "Chain/AbiResolver.h"

AbiLoad Abi::fromModel(const AbiModel& model)
{
    AbiLoad result;
    result.abi.source = model;
    AbiResolver resolver(result.abi);
    result.ok = resolver.load(result.error);
    // Tables filled before the failure are dropped, so a failed load carries an empty Abi.
    if (!result.ok)
        result.abi = Abi();
    return result;
}

AbiLoad Abi::fromJson(const QJsonObject& abi)
{
    const AbiModelResult model = abiModelFromJson(abi);
    if (!model.ok)
        return {false, Abi(), model.error};
    return fromModel(model.model);
}

AbiLoad Abi::fromBinary(const QByteArray& bytes)
{
    const AbiModelResult model = abiModelFromBinary(bytes);
    if (!model.ok)
        return {false, Abi(), model.error};
    return fromModel(model.model);
}

QStringList Abi::actionNames() const
{
    QStringList names;
    for (const AbiAction& action : source.actions)
        names.append(action.name);
    return names;
}

int Abi::actionType(const QString& action) const
{
    return actions.value(action, -1);
}

int Abi::typeIndex(const QString& name) const
{
    return byName.value(name, -1);
}

int Abi::typeIndexAdding(const QString& name, QString& error)
{
    const int known = typeIndex(name);
    // A known name returns at once, except an extension's, which the resolver must judge. The
    // resolver may append to nodes, so don't hold a reference from node() across this call.
    if (known >= 0 && nodes[known].kind != AbiNodeKind::Extension)
        return known;
    AbiResolver resolver(*this);
    return resolver.resolve(name, false, error);
}
