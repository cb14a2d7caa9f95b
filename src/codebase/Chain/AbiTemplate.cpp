#include "Chain/AbiTemplate.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {
QJsonValue placeholder(const Abi& abi, int type, int depth)
{
    const AbiNode& node = abi.node(type);
    if (depth > ABI_MAX_DEPTH)
        return QJsonValue();
    switch (node.kind) {
    case AbiNodeKind::Builtin:
        return builtinPlaceholder(node.builtin);
    case AbiNodeKind::Array:
        return QJsonArray();
    case AbiNodeKind::Struct: {
        QJsonObject object;
        for (const AbiMember& field : node.members)
            object.insert(field.name, placeholder(abi, field.type, depth + 1));
        return object;
    }
    case AbiNodeKind::Variant: {
        if (node.members.isEmpty())
            return QJsonValue();
        // A built-in alternative, when there is one, keeps a recursive
        // variant from unfolding level after level.
        AbiMember chosen = node.members.first();
        for (const AbiMember& alternative : node.members) {
            if (abi.node(alternative.type).kind == AbiNodeKind::Builtin) {
                chosen = alternative;
                break;
            }
        }
        return QJsonArray {chosen.name, placeholder(abi, chosen.type, depth + 1)};
    }
    default:
        return QJsonValue();
    }
}
} // namespace

QJsonValue abiActionTemplate(const Abi& abi, const QString& action)
{
    const int type = abi.actionType(action);
    if (type < 0)
        return QJsonValue(QJsonValue::Undefined);
    return placeholder(abi, type, 0);
}
