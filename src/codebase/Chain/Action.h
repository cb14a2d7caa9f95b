#pragma once

#include "Chain/TypePermissionLevel.h"

#include <string>
#include <vector>

// One call of a contract: contract account, action name, authorizing levels
// and the packed arguments, kept as bytes; JSON carries them as
// hexadecimal text.
class Action final : public ISerializer, public IFormater {
public:
    Action() = default;
    Action(const TypeName& account, const TypeName& name);
    // data as hexadecimal text.
    Action(const TypeName& account, const TypeName& name, const TypePermissionLevel& level, const std::string& data);

    void setAccount(const TypeName& account);
    void setAction(const TypeName& name);
    void addAuthorization(const TypePermissionLevel& level);
    void setAuthorization(const std::vector<TypePermissionLevel>& levels);
    // Appends one level per "actor@permission" text; a text without "@"
    // gives the empty permission. The existing levels stay.
    void setAuthorization(const std::vector<std::string>& texts);
    // From hexadecimal text.
    void setData(const std::string& hex);
    void setData(const std::vector<unsigned char>& bytes) { data = bytes; }

    void serialize(EOSByteWriter* writer) const override;
    QJsonValue toJson() const override;
    // An empty object or a non-object changes nothing; authorization levels
    // read are appended.
    void fromJson(const QJsonValue& json) override;

    TypeName account;
    TypeName name;
    std::vector<TypePermissionLevel> authorization;
    std::vector<unsigned char> data;
};
