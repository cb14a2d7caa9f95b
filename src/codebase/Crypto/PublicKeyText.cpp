/*
 * Rewrites a K1 public key from either of its texts into a chosen one. Decoding strips the prefix,
 * undoes the Base58, checks the checksum that belongs to that prefix and yields the 33 key bytes.
 * Encoding computes the wanted form's checksum afresh, since the two forms hash different bytes
 * and a changed prefix alone would not verify. An empty string reports failure.
 */
#include "Crypto/PublicKeyText.h"

#include "Crypto/Base58.h"
#include "Crypto/Ripemd160.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr size_t KEY = 33;
constexpr size_t PAYLOAD = KEY + 4;
const std::string legacyPrefix = "EOS";
const std::string k1Prefix = "PUB_K1_";

void legacyChecksum(const uint8_t key[KEY], uint8_t checksum[4])
{
    // RMD returns its shared buffer, so the first 4 of the 20 digest bytes are copied out at once.
    std::memcpy(checksum, RMD(key, KEY), 4);
}

void k1Checksum(const uint8_t key[KEY], uint8_t checksum[4])
{
    uint8_t suffixed[KEY + 2];
    std::memcpy(suffixed, key, KEY);
    suffixed[KEY] = 'K';
    suffixed[KEY + 1] = '1';
    std::memcpy(checksum, RMD(suffixed, sizeof suffixed), 4);
}

// The compressed key of either text into key; false when it is neither.
bool decode(const std::string& text, uint8_t key[KEY])
{
    const bool k1 = text.compare(0, k1Prefix.size(), k1Prefix) == 0;
    const bool legacy = !k1 && text.compare(0, legacyPrefix.size(), legacyPrefix) == 0;
    if (!k1 && !legacy)
        return false;
    const std::string digits = text.substr(k1 ? k1Prefix.size() : legacyPrefix.size());
    uint8_t payload[PAYLOAD] = {};
    size_t size = PAYLOAD;
    // size goes in as the room available; the last test rejects digits that do not decode to
    // exactly 37 bytes, 33 of key and 4 of checksum.
    if (digits.empty() || !b58tobin(payload, &size, digits.c_str(), digits.size()) || size != PAYLOAD)
        return false;
    if (payload[0] != 2 && payload[0] != 3)
        return false;
    uint8_t checksum[4];
    if (k1)
        k1Checksum(payload, checksum);
    else
        legacyChecksum(payload, checksum);
    if (std::memcmp(checksum, payload + KEY, 4) != 0)
        return false;
    std::memcpy(key, payload, KEY);
    return true;
}

std::string encode(const std::string& prefix, const uint8_t key[KEY], const uint8_t checksum[4])
{
    uint8_t payload[PAYLOAD];
    std::memcpy(payload, key, KEY);
    std::memcpy(payload + KEY, checksum, 4);
    char digits[64];
    size_t length = sizeof digits;
    if (!b58enc(digits, &length, payload, PAYLOAD))
        return std::string();
    // length counts the terminating zero as well, which the string must not contain.
    return prefix + std::string(digits, length - 1);
}

} // namespace

std::string legacy_public_key_text(const std::string& text)
{
    uint8_t key[KEY];
    if (!decode(text, key))
        return std::string();
    uint8_t checksum[4];
    legacyChecksum(key, checksum);
    return encode(legacyPrefix, key, checksum);
}

std::string k1_public_key_text(const std::string& text)
{
    uint8_t key[KEY];
    if (!decode(text, key))
        return std::string();
    uint8_t checksum[4];
    k1Checksum(key, checksum);
    return encode(k1Prefix, key, checksum);
}
