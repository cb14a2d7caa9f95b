/*
 * Stateless conversions between bytes and hexadecimal text, in which each call returns a new
 * value, plus a byte swap of a 32-bit word.
 */
#include "Chain/Utils.h"

#include <cstddef>

namespace {
// 0-9 for the digits, 10-15 for a-f and A-F alike.
unsigned int hexValue(unsigned char c)
{
    // The low five bits drop the letter case: 'a' and 'A' both give 1 + 9 = 10, while '0' gives 16
    // + 9 = 25, which wraps to 0.
    return ((c & 0x1Fu) + 9u) % 25u;
}
} // namespace

unsigned int Utils::convertEndian(unsigned int v)
{
    // 0x11223344 becomes 0x44332211.
    return ((v & 0xFFu) << 24) | ((v & 0xFF00u) << 8) | ((v >> 8) & 0xFF00u) | (v >> 24);
}

std::vector<unsigned char> Utils::convertBytesToHexStr(const std::vector<unsigned char>& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::vector<unsigned char> text;
    text.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) {
        text.push_back(static_cast<unsigned char>(digits[b >> 4]));
        text.push_back(static_cast<unsigned char>(digits[b & 0x0F]));
    }
    return text;
}

std::vector<unsigned char> Utils::convertHexStrToBytes(const std::vector<unsigned char>& text)
{
    std::vector<unsigned char> bytes;
    bytes.reserve(text.size() / 2);
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        bytes.push_back(static_cast<unsigned char>(hexValue(text[i]) * 16 + hexValue(text[i + 1])));
    return bytes;
}
