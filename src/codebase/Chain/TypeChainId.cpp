#include "Chain/TypeChainId.h"

namespace {

int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<TypeChainId> TypeChainId::fromHex(const std::string& hex)
{
    if (hex.size() != 2 * sizeof bytes)
        return std::nullopt;
    TypeChainId id;
    for (size_t i = 0; i < sizeof bytes; ++i) {
        const int high = digitValue(hex[2 * i]);
        const int low = digitValue(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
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
