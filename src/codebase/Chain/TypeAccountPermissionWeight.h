#pragma once

#include "Chain/TypePermissionLevel.h"

// A weighted account permission of an authority.
class TypeAccountPermissionWeight final : public ISerializer {
public:
    TypeAccountPermissionWeight() = default;
    // An account entry always refers to the account's active permission.
    TypeAccountPermissionWeight(const std::string& account, short weight);

    void serialize(EOSByteWriter* writer) const override;

    TypePermissionLevel permission;
    short weight = 0;
};
