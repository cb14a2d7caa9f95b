/*
 * Holds an actor and a permission as two TypeName values and hands each conversion, binary or
 * JSON, on to both in turn.
 */
#include "Chain/TypePermissionLevel.h"

#include <QJsonObject>

TypePermissionLevel::TypePermissionLevel(const std::string& actor, const std::string& permission)
    : actor(actor)
    , permission(permission)
{
}

void TypePermissionLevel::setAccount(const std::string& text)
{
    actor = TypeName(text);
}

void TypePermissionLevel::setPermission(const std::string& text)
{
    permission = TypeName(text);
}

void TypePermissionLevel::serialize(EOSByteWriter* writer) const
{
    // Actor first, then permission: nothing written here marks the fields, so their order alone
    // tells them apart.
    actor.serialize(writer);
    permission.serialize(writer);
}

QJsonValue TypePermissionLevel::toJson() const
{
    QJsonObject object;
    object.insert("actor", actor.toJson());
    object.insert("permission", permission.toJson());
    return object;
}

void TypePermissionLevel::fromJson(const QJsonValue& json)
{
    const QJsonObject object = json.toObject();
    if (object.isEmpty())
        return;
    // One key is enough to get here; an absent one reaches its TypeName as an undefined
    // QJsonValue.
    actor.fromJson(object.value("actor"));
    permission.fromJson(object.value("permission"));
}
