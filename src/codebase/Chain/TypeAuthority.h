#pragma once

#include "Chain/TypeAccountPermissionWeight.h"
#include "Chain/TypeKeyPermissionWeight.h"
#include "Chain/TypeWaitWeight.h"

#include <vector>

// The rule that controls a permission: a threshold of summed weights over
// keys, account permissions and delays. Entries keep the order of insertion.
class TypeAuthority final : public ISerializer {
public:
    TypeAuthority() = default;
    TypeAuthority(int threshold, const TypeKeyPermissionWeight& key);
    TypeAuthority(int threshold, const TypeAccountPermissionWeight& account);
    TypeAuthority(int threshold, const TypeKeyPermissionWeight& key, const TypeAccountPermissionWeight& account);
    // A key entry and then an account entry, each of weight 1, for the texts
    // that are not empty.
    TypeAuthority(int threshold, const std::string& key, const std::string& account);
    // Threshold 1 with the key (weight 1) if given; a delay other than 0
    // raises the threshold to 2 and adds a wait entry of weight 1.
    TypeAuthority(const std::string& key, unsigned int delaySec);
    TypeAuthority(unsigned int threshold, const std::vector<TypeKeyPermissionWeight>& keys,
        const std::vector<TypeAccountPermissionWeight>& accounts, const std::vector<TypeWaitWeight>& waits);

    void serialize(EOSByteWriter* writer) const override;

    unsigned int threshold = 0;
    std::vector<TypeKeyPermissionWeight> keyWeights;
    std::vector<TypeAccountPermissionWeight> accountWeights;
    std::vector<TypeWaitWeight> waitWeights;
};
