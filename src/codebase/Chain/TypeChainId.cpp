/*
 * Converts a chain id between 64 hexadecimal digits and the 32 bytes that begin the data to be
 * signed.
 */
#include "Chain/TypeChainId.h"

#include "Crypto/HexDigit.h"

std::optional<TypeChainId> TypeChainId::fromHex(const std::string& hex)
{
    if (hex.size() != 2 * sizeof bytes)
        return std::nullopt;
    TypeChainId id;
    for (size_t i = 0; i < sizeof bytes; ++i) {
        const int high = hexDigitValue(static_cast<unsigned char>(hex[2 * i]));
        const int low = hexDigitValue(static_cast<unsigned char>(hex[2 * i + 1]));
        // One bad digit rejects the whole text, so a partly filled id never gets out.
        if (high < 0 || low < 0)
            return std::nullopt;
        // "af" gives 10 and 15, stored as 175.
        id.bytes[i] = static_cast<unsigned char>(high << 4 | low);
    }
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
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char byte : bytes) {
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    return hex;
}
