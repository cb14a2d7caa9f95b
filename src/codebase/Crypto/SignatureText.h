#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A K1 signature's text: "SIG_K1_" + Base58(sig ‖ RIPEMD-160(sig ‖ "K1")[0..4]),
// where sig is the 65-byte compact signature (header byte, r, s).

// The 65 compact bytes of a signature text, or empty when the text lacks the
// prefix, is not Base58 of exactly 69 bytes or its checksum is wrong.
std::vector<unsigned char> compact_signature_from_text(const std::string& text);

// The text of a 65-byte compact signature.
std::string signature_text(const uint8_t compact[65]);
