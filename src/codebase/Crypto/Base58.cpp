#include "Crypto/Base58.h"

#include "Crypto/Declassify.h"
#include "Crypto/SecretBytes.h"

#include <algorithm>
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

// Five digits to a limb: 58^5 is below 2^32.
constexpr size_t LIMB_DIGITS = 5;
constexpr uint64_t LIMB_BASE = 58ull * 58 * 58 * 58 * 58;

using SecretLimbs = std::vector<uint32_t, CleansingAllocator<uint32_t>>;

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

    // The value is built in limbs of five digits, three bytes at a time:
    // a fifteenth of the steps of a digit and a byte at a time.
    const size_t limbCount = (digitsForBytes(binsz - zeros) + LIMB_DIGITS - 1) / LIMB_DIGITS;
    SecretLimbs limbs(limbCount, 0); // little-endian, base 58^5
    for (size_t i = zeros; i < binsz; i += 3) {
        uint64_t carry = 0;
        uint64_t scale = 1;
        for (size_t k = i; k < std::min(binsz, i + 3); ++k) {
            carry = carry << 8 | bin[k];
            scale <<= 8;
        }
        for (uint32_t& limb : limbs) {
            carry += uint64_t(limb) * scale;
            limb = uint32_t(carry % LIMB_BASE);
            carry /= LIMB_BASE;
        }
    }
    const size_t capacity = limbCount * LIMB_DIGITS;
    SecretBytes digits(capacity, 0); // big-endian, base 58
    for (size_t j = 0; j < limbCount; ++j) {
        uint32_t limb = limbs[j];
        for (size_t k = 0; k < LIMB_DIGITS; ++k, limb /= 58)
            digits[capacity - 1 - j * LIMB_DIGITS - k] = uint8_t(limb % 58);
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

// 1 when x is not zero, else 0, without a branch.
inline uint32_t nonZero(uint64_t x)
{
    return uint32_t((x | (0 - x)) >> 63);
}

void decodeDigits(const unsigned char* text, size_t length, size_t width, Digits& digits)
{
    // A leading "1" is the digit 0: it adds nothing to the value, so it goes
    // through the same steps as every other character, and the count of
    // such characters is kept without a branch on them. The value is built
    // in 32-bit limbs, five characters at a time.
    const size_t limbCount = (width + 3) / 4;
    SecretLimbs limbs(limbCount, 0); // little-endian, base 2^32
    size_t ones = 0;
    size_t leading = 1;
    uint64_t overflow = 0;
    for (size_t start = 0; start < length; start += LIMB_DIGITS) {
        uint32_t chunk = 0;
        uint32_t scale = 1;
        for (size_t i = start; i < std::min(length, start + LIMB_DIGITS); ++i) {
            const int digit = digitOf(text[i]);
            digits.invalid |= uint32_t(digit) >> 31;
            leading &= size_t(((digit - 1) >> 8) & 1);
            ones += leading;
            chunk = chunk * 58 + (uint32_t(digit) & ~(0u - (uint32_t(digit) >> 31)));
            scale *= 58;
        }
        uint64_t carry = chunk;
        for (uint32_t& limb : limbs) {
            carry += uint64_t(limb) * scale;
            limb = uint32_t(carry);
            carry >>= 32;
        }
        overflow |= carry;
    }
    // The top limb's bytes beyond the width are overflow too.
    const size_t spareBytes = limbCount * 4 - width;
    if (spareBytes)
        overflow |= limbs[limbCount - 1] >> (32 - 8 * spareBytes);
    digits.overflow = nonZero(overflow);
    digits.value.assign(width, 0);
    for (size_t b = 0; b < width; ++b)
        digits.value[width - 1 - b] = uint8_t(limbs[b / 4] >> (8 * (b % 4)));
    size_t first = 0;
    size_t zero = 1;
    for (size_t j = 0; j < width; ++j) {
        zero &= (uint32_t(digits.value[j]) - 1) >> 31;
        first += zero;
    }
    digits.size = width - first + ones;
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
