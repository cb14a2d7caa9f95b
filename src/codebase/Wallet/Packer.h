#pragma once

#include "Crypto/SecretBytes.h"
#include "Wallet/PlainKeys.h"

#include <vector>

// The container text that a wallet file encrypts: an indented JSON object
// with "checksum", eight decimal texts of the password digest's 64-bit
// little-endian words, "keys", one single-member object per key pair in
// public key order, and, only when there are any, "labels", an object of
// public key texts to labels. A reader that knows no labels skips them.
class Packer {
public:
    static SecretText pack(const plain_keys& plain);
    // Reads the text up to the first zero byte into plain, whose fields the
    // caller has set; bytes that are not a JSON object change nothing, and
    // what is missing or malformed inside one keeps its value or reads as
    // zero or empty.
    static void unpack(const SecretText& bytes, plain_keys& plain);
};
