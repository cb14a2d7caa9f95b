#pragma once

#include "Crypto/SecretBytes.h"

#include <cstddef>
#include <string>
#include <string_view>

// A K1 private key has two texts: WIF, Base58(0x80 ‖ key ‖ SHA-256(SHA-256(
// 0x80 ‖ key))[0..4]), and "PVT_K1_" + Base58(key ‖ RIPEMD-160(key ‖
// "K1")[0..4]), where key is the 32-byte secret. Wallets keep the first.

// Why a text is no private key.
enum class PrivateKeyFault {
    none,
    // Begins as another kind of text does: a public key ("EOS", "PUB_"), a
    // signature, a key of another curve ("PVT_R1_").
    wrongPrefix,
    notBase58,
    wrongLength,
    wrongVersion,
    wrongChecksum,
    // Zero, or not below the order of the curve.
    outOfRange,
};

struct PrivateKeyReading {
    PrivateKeyFault fault = PrivateKeyFault::notBase58;
    // The key's WIF text (for a WIF, the text itself) and the "EOS" text of
    // its public key; both empty unless fault is none.
    SecretText wif;
    std::string publicKey;
};

// What is wrong, in words that say what a private key text is.
const char* private_key_fault_text(PrivateKeyFault fault);

// Reads a WIF or "PVT_K1_" text strictly: its checksum, length and version
// byte are checked, and the key must be a valid secp256k1 secret. Costs one
// point multiplication when it is. Runs in a time that depends on the text's
// length and on the verdict only, never on the key's value.
PrivateKeyReading read_private_key_text(std::string_view text);
// The same for count texts at once, readings[i] for texts[i]: keys read side
// by side share the inversion each would spend on its public key.
void read_private_key_texts(const std::string_view* texts, size_t count, PrivateKeyReading* readings);
