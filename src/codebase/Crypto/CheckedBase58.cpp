/*
 * Turns raw payload bytes into prefixed, checksummed text and back. Both directions compute the
 * checksum with the same helper, so a text reads back only under the suffix it was written with.
 * Reading decodes into a self-clearing buffer and hands the payload to the caller after the
 * alphabet, the length and the checksum have passed, in that order.
 */
#include "Crypto/CheckedBase58.h"

#include "Crypto/Base58.h"
#include "Crypto/Cleanse.h"
#include "Crypto/Declassify.h"
#include "Crypto/Ripemd160.h"
#include "Crypto/SecretBytes.h"
#include "Crypto/Util.h"

#include <cstring>

namespace {

constexpr size_t CHECKSUM = 4;

// The checksum of the size bytes at payload over suffix into checksum.
void checksumOf(const uint8_t* payload, size_t size, std::string_view suffix, uint8_t checksum[CHECKSUM])
{
    SecretBytes message(payload, payload + size);
    message.insert(message.end(), suffix.begin(), suffix.end());
    uint8_t digest[20];
    ripemd160(message.data(), uint32_t(message.size()), digest);
    std::memcpy(checksum, digest, CHECKSUM);
    memory_cleanse(digest, sizeof digest);
}

} // namespace

std::string checked_base58_text(std::string_view prefix, const uint8_t* payload, size_t size, std::string_view suffix)
{
    SecretBytes raw(payload, payload + size);
    raw.resize(size + CHECKSUM);
    checksumOf(payload, size, suffix, raw.data() + size);
    // Base58 of k bytes has fewer than k * 1.38 + 1 characters.
    size_t length = raw.size() * 138 / 100 + 2;
    // Sized for the longest possible text and trimmed below: a 33-byte key makes raw 37 bytes, so
    // length starts at 37 * 138 / 100 + 2 = 53.
    std::string text(prefix.size() + length, '\0');
    std::memcpy(&text[0], prefix.data(), prefix.size());
    if (!b58enc(&text[prefix.size()], &length, raw.data(), raw.size()))
        return std::string();
    // length now counts the terminator too: 50 digits leave it at 51, and behind a 3-character
    // prefix the text ends at 3 + 51 - 1 = 53 characters.
    text.resize(prefix.size() + length - 1);
    return text;
}

CheckedBase58Fault checked_base58_payload(
    std::string_view digits, std::string_view suffix, uint8_t* payload, size_t size)
{
    SecretBytes raw(size + CHECKSUM);
    switch (b58tobin_fixed(raw.data(), raw.size(), digits.data(), digits.size())) {
    case Base58Fixed::notBase58:
        return CheckedBase58Fault::notBase58;
    case Base58Fixed::wrongSize:
        return CheckedBase58Fault::wrongLength;
    case Base58Fixed::decoded:
        break;
    }
    uint8_t checksum[CHECKSUM];
    checksumOf(raw.data(), size, suffix, checksum);
    uint32_t wrong = uint32_t(!ecc::equalConstantTime(checksum, raw.data() + size, CHECKSUM));
    ecc::declassify(&wrong, sizeof wrong);
    // Cleared before the branch, so that the refusing path leaves no copy behind either.
    memory_cleanse(checksum, sizeof checksum);
    if (wrong)
        return CheckedBase58Fault::wrongChecksum;
    std::memcpy(payload, raw.data(), size);
    return CheckedBase58Fault::none;
}
