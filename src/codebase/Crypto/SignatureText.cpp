/*
 * Turns a signature text into its compact bytes, giving up with an empty vector as soon as the
 * prefix, the Base58 decoding, the length or the checksum fails.
 */
#include "Crypto/SignatureText.h"

#include "Crypto/Base58.h"
#include "Crypto/Ripemd160.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr size_t COMPACT = 65;
constexpr size_t PAYLOAD = COMPACT + 4;
const std::string prefix = "SIG_K1_";

bool checksumHolds(const uint8_t payload[PAYLOAD])
{
    uint8_t suffixed[COMPACT + 2];
    std::memcpy(suffixed, payload, COMPACT);
    // The suffix is hashed but not carried in the payload, whose checksum directly follows the 65
    // bytes.
    suffixed[COMPACT] = 'K';
    suffixed[COMPACT + 1] = '1';
    return std::memcmp(RMD(suffixed, sizeof suffixed), payload + COMPACT, 4) == 0;
}

} // namespace

std::vector<unsigned char> compact_signature_from_text(const std::string& text)
{
    if (text.compare(0, prefix.size(), prefix) != 0 || text.size() == prefix.size())
        return {};
    const std::string digits = text.substr(prefix.size());
    uint8_t payload[PAYLOAD] = {};
    // Compared again after decoding, so a shorter payload is refused.
    size_t size = PAYLOAD;
    if (!b58tobin(payload, &size, digits.c_str(), digits.size()) || size != PAYLOAD || !checksumHolds(payload))
        return {};
    return std::vector<unsigned char>(payload, payload + COMPACT);
}
