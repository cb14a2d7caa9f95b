#include "Crypto/Base58.h"

#include "Crypto/Declassify.h"
#include "Crypto/SecretBytes.h"

#include <cstdint>
#include <cstring>
#include <vector>

// The texts encoded and decoded here include private keys, so the working
// digits are SecretBytes. The work done for each byte or character depends
// only on its position, never on the value built so far, and digits and
// characters are mapped by arithmetic rather than by a table indexed with
// them. The encoder's scan for leading zero bytes is the one step that
// branches on the data: every payload it is given starts with a public
// byte. The decoder takes no branch on a character at all.
//
// The alphabet: 123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz

namespace {

// All ones when lo <= c <= hi, else zero.
inline int rangeMask(int c, int lo, int hi)
{
    return ((lo - 1 - c) & (c - hi - 1)) >> 8;
}

// Value of one character of the alphabet, or -1.
int digitOf(unsigned char c)
{
    int v = -1;
    v += rangeMask(c, '1', '9') & (c - '1' + 1);
    v += rangeMask(c, 'A', 'H') & (c - 'A' + 10);
    v += rangeMask(c, 'J', 'N') & (c - 'J' + 18);
    v += rangeMask(c, 'P', 'Z') & (c - 'P' + 23);
    v += rangeMask(c, 'a', 'k') & (c - 'a' + 34);
    v += rangeMask(c, 'm', 'z') & (c - 'm' + 45);
    return v;
}

// 1 when d > k, else 0, for small non-negative d and k.
inline int above(int d, int k)
{
    return ((k - d) >> 8) & 1;
}

// Character of one digit: the alphabet's runs skip ':' to '@', 'I', 'O',
// '[' to '`' and 'l'.
char characterOf(int d)
{
    return char('1' + d + 7 * above(d, 8) + above(d, 16) + above(d, 21) + 6 * above(d, 32) + above(d, 43));
}

// A value of k bytes has at most k * log58(256) < k * 1.38 digits.
inline size_t digitsForBytes(size_t k)
{
    return k * 138 / 100 + 1;
}

} // namespace

bool b58enc(char* b58, size_t* b58sz, const void* data, size_t binsz)
{
    const uint8_t* bin = static_cast<const uint8_t*>(data);
    size_t zeros = 0;
    while (zeros < binsz && bin[zeros] == 0)
        ++zeros;

    size_t capacity = digitsForBytes(binsz - zeros);
    SecretBytes digits(capacity, 0); // big-endian, base 58
    for (size_t i = zeros; i < binsz; ++i) {
        size_t live = digitsForBytes(i - zeros + 1);
        uint32_t carry = bin[i];
        for (size_t j = capacity; j-- > capacity - live;) {
            carry += uint32_t(digits[j]) << 8;
            digits[j] = uint8_t(carry % 58);
            carry /= 58;
        }
    }

    // Counted without a branch on the digits, which carry a private key's
    // value; the resulting length of the text is public.
    size_t first = 0;
    size_t leading = 1;
    for (size_t j = 0; j < capacity; ++j) {
        leading &= (uint32_t(digits[j]) - 1) >> 31;
        first += leading;
    }
    ecc::declassify(&first, sizeof first);
    size_t length = zeros + capacity - first;
    if (*b58sz <= length) {
        *b58sz = length + 1;
        return false;
    }
    std::memset(b58, '1', zeros);
    for (size_t j = first; j < capacity; ++j)
        b58[zeros + j - first] = characterOf(digits[j]);
    b58[length] = '\0';
    *b58sz = length + 1;
    return true;
}

namespace {

// The value of a text in width bytes, and whether the text is Base58 of a
// value that fits, worked out for every character alike.
struct Digits {
    SecretBytes value; // big-endian, base 256
    uint32_t invalid = 0;
    uint32_t overflow = 0;
    // The value's length as libbase58 counts it: its bytes from the first
    // non-zero one, plus one for each leading "1".
    size_t size = 0;
};

void decodeDigits(const unsigned char* text, size_t length, size_t width, Digits& digits)
{
    // A leading "1" is the digit 0: it adds nothing to the value, so it goes
    // through the same steps as every other character, and the count of
    // such characters is kept without a branch on them.
    digits.value.assign(width, 0);
    size_t ones = 0;
    size_t leading = 1;
    for (size_t i = 0; i < length; ++i) {
        const int digit = digitOf(text[i]);
        digits.invalid |= uint32_t(digit) >> 31;
        leading &= size_t(((digit - 1) >> 8) & 1);
        ones += leading;
        uint32_t carry = uint32_t(digit) & ~(0u - (uint32_t(digit) >> 31));
        for (size_t j = width; j-- > 0;) {
            carry += uint32_t(digits.value[j]) * 58;
            digits.value[j] = uint8_t(carry);
            carry >>= 8;
        }
        digits.overflow |= carry;
    }
    size_t first = 0;
    size_t zero = 1;
    for (size_t j = 0; j < width; ++j) {
        zero &= (uint32_t(digits.value[j]) - 1) >> 31;
        first += zero;
    }
    digits.size = width - first + ones;
}

// 1 when x is not zero, else 0, without a branch.
inline uint32_t nonZero(size_t x)
{
    return uint32_t((uint64_t(x) | (0 - uint64_t(x))) >> 63);
}

} // namespace

bool b58tobin(void* bin, size_t* binsz, const char* b58, size_t b58sz)
{
    if (b58sz == 0 && b58)
        b58sz = std::strlen(b58);
    const size_t width = *binsz;
    Digits digits;
    decodeDigits(reinterpret_cast<const unsigned char*>(b58), b58sz, width, digits);
    // Whether the text is Base58 of a value that fits is what every caller
    // branches on; for a private key text that verdict is public.
    uint32_t refused = digits.invalid | nonZero(digits.overflow);
    ecc::declassify(&refused, sizeof refused);
    if (refused)
        return false;
    if (width)
        std::memcpy(bin, digits.value.data(), width);
    // The value's length: for a key text it is fixed by the text's form.
    size_t size = digits.size;
    ecc::declassify(&size, sizeof size);
    *binsz = size;
    return true;
}

Base58Fixed b58tobin_fixed(void* bin, size_t binsz, const char* b58, size_t b58sz)
{
    if (b58sz == 0)
        return Base58Fixed::notBase58;
    Digits digits;
    decodeDigits(reinterpret_cast<const unsigned char*>(b58), b58sz, binsz, digits);
    const uint32_t wrongSize = nonZero(digits.overflow) | nonZero(digits.size ^ binsz);
    // notBase58 comes before wrongSize, as it would in a reader that looked
    // at the characters first.
    uint32_t verdict = digits.invalid * uint32_t(Base58Fixed::notBase58) +
        (digits.invalid ^ 1) * wrongSize * uint32_t(Base58Fixed::wrongSize);
    ecc::declassify(&verdict, sizeof verdict);
    if (verdict == uint32_t(Base58Fixed::decoded))
        std::memcpy(bin, digits.value.data(), binsz);
    return Base58Fixed(verdict);
}
