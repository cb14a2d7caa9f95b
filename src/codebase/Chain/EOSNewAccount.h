#pragma once

#include "Chain/TypeAuthority.h"
#include "Chain/TypeName.h"

#include <vector>

// The arguments of the system contract's "newaccount" action, packed here
// rather than by the node.
class EOSNewAccount final : public ISerializer {
public:
    EOSNewAccount() = default;
    EOSNewAccount(const std::string& creator, const std::string& name, const TypeAuthority& owner,
        const TypeAuthority& active, const TypeAuthority& recovery);
    // Each authority is threshold 1 over its single key of weight 1.
    EOSNewAccount(const std::string& creator, const std::string& name, const std::string& ownerKey,
        const std::string& activeKey, const std::string& recoveryKey);

    // creator, name, owner, active; recovery is held but not written.
    void serialize(EOSByteWriter* writer) const override;

    std::string getCreatorName() const;
    std::string getActionName() const;
    std::vector<unsigned char> data() const;
    // Lower-case hexadecimal characters of data().
    std::vector<unsigned char> dataAsHex() const;

    TypeName creator;
    TypeName name;
    TypeAuthority owner;
    TypeAuthority active;
    TypeAuthority recovery;
};
