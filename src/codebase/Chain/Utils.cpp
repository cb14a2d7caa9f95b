/*
 * Reverses the bytes of a word and converts bytes to and from ASCII hexadecimal.
 */
#include "Chain/Utils.h"

#include "Crypto/Hex.h"

#include <cstddef>

namespace {
// 0-9 for the digits, 10-15 for a-f and A-F alike.
unsigned int hexValue(unsigned char c)
{
    // The mask drops the case bit: 'A' and 'a' both give 1 + 9 = 10, while '7' gives 23 + 9 = 32,
    // and 32 % 25 = 7.
    return ((c & 0x1Fu) + 9u) % 25u;
}
} // namespace

unsigned int Utils::convertEndian(unsigned int v)
{
    return ((v & 0xFFu) << 24) | ((v & 0xFF00u) << 8) | ((v >> 8) & 0xFF00u) | (v >> 24);
}

std::vector<unsigned char> Utils::convertBytesToHexStr(const std::vector<unsigned char>& bytes)
{
    const std::string text = hex_encode(bytes.data(), bytes.size());
    return std::vector<unsigned char>(text.begin(), text.end());
}

std::vector<unsigned char> Utils::convertHexStrToBytes(const std::vector<unsigned char>& text)
{
    std::vector<unsigned char> bytes(text.size() / 2);
    // A character that is no digit can yield up to 24, so the cast may cut high bits.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(hexValue(text[2 * i]) * 16 + hexValue(text[2 * i + 1]));
    return bytes;
}
