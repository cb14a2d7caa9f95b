#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Hexadecimal text, read strictly and written in lower case.

// The value of a hexadecimal digit, 0-9 and a-f or A-F alike; -1 for any
// other character. Takes a code unit, so QChar's and char's both fit.
inline int hexDigitValue(unsigned c)
{
    if (c >= '0' && c <= '9')
        return int(c - '0');
    if (c >= 'a' && c <= 'f')
        return int(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return int(c - 'A' + 10);
    return -1;
}

// Decodes the length digits at text, two a byte, most significant first,
// into length / 2 bytes at out. False for an odd length or any character
// that is no digit; out may then be partly written. Takes code units of any
// width: a std::string's chars and a QString's UTF-16 units alike.
template<typename Unit> bool hex_decode(const Unit* text, size_t length, uint8_t* out)
{
    if (length % 2 != 0)
        return false;
    for (size_t i = 0; i < length / 2; ++i) {
        // A negative char widens past every digit, so it is refused too.
        const int high = hexDigitValue(unsigned(text[2 * i]));
        const int low = hexDigitValue(unsigned(text[2 * i + 1]));
        if (high < 0 || low < 0)
            return false;
        out[i] = uint8_t(high << 4 | low);
    }
    return true;
}

// Two lower-case digits a byte, most significant first.
inline std::string hex_encode(const uint8_t* bytes, size_t size)
{
    static const char digits[] = "0123456789abcdef";
    std::string text(2 * size, '\0');
    char* at = &text[0];
    for (size_t i = 0; i < size; ++i) {
        *at++ = digits[bytes[i] >> 4];
        *at++ = digits[bytes[i] & 15];
    }
    return text;
}
