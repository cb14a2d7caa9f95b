#pragma once

#include "Crypto/SecretBytes.h"

#include <string>
#include <string_view>
#include <vector>

// A secp256k1 key pair in raw bytes and in its text forms: the private key
// in Wallet Import Format (Base58 of 0x80, the 32 key bytes and the first 4
// bytes of SHA-256(SHA-256(those 33 bytes)), 51 characters) and the public
// key as "EOS" followed by Base58 of the compressed key and the first 4
// bytes of its RIPEMD-160 (53 characters).
class eos_key {
public:
    // Makes a new key pair from the system's random source. When the source
    // fails, or keeps yielding numbers that are no valid key, all four
    // members stay empty.
    eos_key();

    // The "EOS" text of the public key of a WIF text; neither the version
    // byte nor the checksum is checked. Empty when the text does not decode
    // into exactly 37 bytes or its bytes 1 to 32 are no valid private key.
    static std::string get_eos_public_key_by_wif(std::string_view wif);
    // The 32 key bytes of a WIF text; empty when the text is not Base58 of 37
    // bytes, its version byte is not 0x80 or its checksum is wrong.
    static SecretBytes get_private_key_by_wif(std::string_view wif);
    // The WIF text of 32 private key bytes; empty for any other size.
    static SecretText get_wif_by_private_key(const SecretBytes& key);
    // The "EOS" text of the public key of 32 private key bytes; empty for
    // any other size and for bytes that are no valid private key.
    static std::string get_eos_public_key_by_private_key(const SecretBytes& key);
    // The 33-byte compressed key of an "EOS" text. The first three characters
    // are dropped unread and the checksum is not verified; empty when the
    // text is shorter than three characters or the rest is not Base58 of at
    // most 37 bytes.
    static std::vector<unsigned char> get_public_key_char(const std::string& eos_pub);
    // The 64-byte public key (x then y) of an "EOS" text, or empty as above.
    static std::vector<unsigned char> get_public_key_by_eos_pub(const std::string& eos_pub);

    // A secret held apart from the other texts: it clears itself.
    SecretText wif_private_key;
    std::string eos_public_key;
    SecretBytes private_key;
    std::vector<unsigned char> public_key;
};
