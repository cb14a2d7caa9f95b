#pragma once

#include <string>

// A K1 public key has two texts: "EOS" + Base58(key ‖ RIPEMD-160(key)[0..4])
// and "PUB_K1_" + Base58(key ‖ RIPEMD-160(key ‖ "K1")[0..4]), where key is
// the 33-byte compressed point. Nodes print the first and may be given
// either; wallets keep the first.

// The "EOS" text of a key given in either text, or empty when the text is
// neither form, its checksum is wrong or its first byte is not 2 or 3.
std::string legacy_public_key_text(const std::string& text);

// The "PUB_K1_" text of a key given in either text, or empty as above.
std::string k1_public_key_text(const std::string& text);
