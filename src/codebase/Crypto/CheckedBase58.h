#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The form of key and signature texts: a prefix, then the Base58 text of a
// payload followed by its checksum, the first 4 bytes of RIPEMD-160(payload
// ‖ suffix). The suffix is "K1" under "PUB_K1_", "SIG_K1_" and "PVT_K1_",
// and empty under the legacy "EOS" of public keys.

// Why the digits after a prefix are no checked payload, first cause first.
enum class CheckedBase58Fault {
    none,
    // Empty, or a character outside the alphabet.
    notBase58,
    // Base58 of a value of another length than payload and checksum.
    wrongLength,
    wrongChecksum,
};

// prefix followed by the Base58 text of the size bytes of payload and their
// checksum over suffix.
std::string checked_base58_text(std::string_view prefix, const uint8_t* payload, size_t size, std::string_view suffix);

// Reads digits, the text after its prefix, as Base58 of exactly size payload
// bytes and their checksum over suffix. payload is written only when the
// verdict is none. Fit for private key texts: the time taken depends on the
// two lengths and the verdict only, and the working bytes clear themselves.
CheckedBase58Fault checked_base58_payload(
    std::string_view digits, std::string_view suffix, uint8_t* payload, size_t size);
