#pragma once

#include <optional>
#include <string>

// The id of the chain that signatures are made for: 32 zero bytes unless a
// node's id is given.
class TypeChainId {
public:
    TypeChainId() = default;

    // The id a node's get_info names as "chain_id": exactly 64 hexadecimal
    // digits, either case; nothing for any other text.
    static std::optional<TypeChainId> fromHex(const std::string& hex);

    const unsigned char* getBytes();
    const unsigned char* chainId() const;
    // Lower-case hexadecimal, 64 digits.
    std::string toHex() const;

private:
    unsigned char bytes[32] = {};
};
