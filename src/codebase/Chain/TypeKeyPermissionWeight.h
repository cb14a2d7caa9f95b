#pragma once

#include "Chain/ISerializer.h"

#include <string>

// A weighted public key of an authority. The key is kept as its "EOS" text
// and decoded only when written.
class TypeKeyPermissionWeight final : public ISerializer {
public:
    TypeKeyPermissionWeight() = default;
    TypeKeyPermissionWeight(const std::string& key, short weight);

    // Key type 0 (secp256k1), the 33-byte compressed key, the weight. A key
    // text that does not decode is written without key bytes.
    void serialize(EOSByteWriter* writer) const override;

    std::string key;
    short weight = 0;
};
