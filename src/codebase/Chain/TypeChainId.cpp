/*
 * Converts a chain id between hexadecimal text and its 32 raw bytes.
 */
#include "Chain/TypeChainId.h"

#include "Crypto/Hex.h"

std::optional<TypeChainId> TypeChainId::fromHex(const std::string& hex)
{
    TypeChainId id;
    // The length test comes first, so 64 digits fill the array exactly.
    if (hex.size() != 2 * sizeof bytes || !hex_decode(hex.data(), hex.size(), id.bytes))
        return std::nullopt;
    return id;
}

const unsigned char* TypeChainId::getBytes()
{
    return bytes;
}

const unsigned char* TypeChainId::chainId() const
{
    return bytes;
}

std::string TypeChainId::toHex() const
{
    return hex_encode(bytes, sizeof bytes);
}
