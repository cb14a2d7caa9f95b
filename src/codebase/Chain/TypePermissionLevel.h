#pragma once

#include "Chain/TypeName.h"

// One permission of one account, such as alice@active.
class TypePermissionLevel final : public ISerializer, public IFormater {
public:
    TypePermissionLevel() = default;
    TypePermissionLevel(const std::string& actor, const std::string& permission);

    void setAccount(const std::string& text);
    void setPermission(const std::string& text);

    void serialize(EOSByteWriter* writer) const override;
    QJsonValue toJson() const override;
    // An empty object or a non-object leaves the level unchanged.
    void fromJson(const QJsonValue& json) override;

    TypeName actor;
    TypeName permission;
};
