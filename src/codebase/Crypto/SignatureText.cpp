/*
 * Turns compact K1 signatures into prefixed Base58 text and back, leaving the encoding and
 * checksum to the CheckedBase58 functions.
 */
#include "Crypto/SignatureText.h"

#include "Crypto/CheckedBase58.h"

#include <cstdint>

namespace {
constexpr size_t COMPACT = 65;
constexpr std::string_view prefix = "SIG_K1_";
} // namespace

std::vector<unsigned char> compact_signature_from_text(const std::string& text)
{
    // A text shorter than the prefix compares unequal here, so substr below stays in range.
    if (text.compare(0, prefix.size(), prefix) != 0)
        return {};
    uint8_t compact[COMPACT];
    if (checked_base58_payload(std::string_view(text).substr(prefix.size()), "K1", compact, COMPACT) !=
        CheckedBase58Fault::none)
        return {};
    return std::vector<unsigned char>(compact, compact + COMPACT);
}

std::string signature_text(const uint8_t compact[65])
{
    return checked_base58_text(prefix, compact, COMPACT, "K1");
}
