#pragma once

#include <vector>

// Hexadecimal text and byte order conversions. Hexadecimal text travels as
// a vector of ASCII characters.
class Utils {
public:
    Utils() = delete;

    static unsigned int convertEndian(unsigned int v);
    // Two lower-case digits per byte, most significant first.
    static std::vector<unsigned char> convertBytesToHexStr(const std::vector<unsigned char>& bytes);
    // One byte per two characters. Characters outside the hexadecimal digits
    // are not rejected but decode by the same arithmetic; an unpaired last
    // character is ignored. Action data, packed context-free data and the
    // checked signature are read so; text that must be refused when it is
    // no hexadecimal goes through hex_decode (Crypto/Hex.h).
    static std::vector<unsigned char> convertHexStrToBytes(const std::vector<unsigned char>& text);
};
