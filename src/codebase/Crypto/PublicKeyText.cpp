/*
 * Converts a K1 public key between its two texts by decoding either one to the compressed key and
 * encoding that again with the wanted prefix and checksum suffix.
 */
#include "Crypto/PublicKeyText.h"

#include "Crypto/CheckedBase58.h"

#include <cstdint>

namespace {

constexpr size_t KEY = 33;
constexpr std::string_view legacyPrefix = "EOS";
constexpr std::string_view k1Prefix = "PUB_K1_";

// The compressed key of either text into key; false when it is neither.
bool decode(std::string_view text, uint8_t key[KEY])
{
    // substr cuts at the end of a short text, so one shorter than the prefix simply compares
    // unequal.
    const bool k1 = text.substr(0, k1Prefix.size()) == k1Prefix;
    const bool legacy = !k1 && text.substr(0, legacyPrefix.size()) == legacyPrefix;
    if (!k1 && !legacy)
        return false;
    const std::string_view digits = text.substr(k1 ? k1Prefix.size() : legacyPrefix.size());
    // The suffix must match the prefix, since it enters the checksum.
    return checked_base58_payload(digits, k1 ? "K1" : "", key, KEY) == CheckedBase58Fault::none &&
        (key[0] == 2 || key[0] == 3);
}

} // namespace

std::string legacy_public_key_text(const std::string& text)
{
    uint8_t key[KEY];
    return decode(text, key) ? checked_base58_text(legacyPrefix, key, KEY, "") : std::string();
}

std::string k1_public_key_text(const std::string& text)
{
    uint8_t key[KEY];
    return decode(text, key) ? checked_base58_text(k1Prefix, key, KEY, "K1") : std::string();
}
