#pragma once

#include "Crypto/SecretBytes.h"
#include "Crypto/Sha512.h"

#include <vector>

// The cipher of wallet files: AES-128-CBC keyed with bytes 0 to 15 of the
// password digest, with bytes 32 to 47 as initialisation vector.

// The cipher text of L plaintext bytes is L + 16 bytes: the CBC encryption of
// the plaintext completed with zero bytes to whole blocks, then zero bytes up
// to the full length (16 of them when L is a multiple of 16).
std::vector<char> aes_encrypt(const sha512& key, const SecretText& plain);
// The same into out, which holds an earlier cipher text: its leading blocks
// that already decrypt to the head of plain under this key are kept, since
// CBC would make them again byte for byte, and only the rest is encrypted. A
// wallet that gains one key re-encrypts from that key's place on.
void aes_reencrypt(const sha512& key, const SecretText& plain, std::vector<char>& out);

// Deciphers the whole 16-byte blocks of data; the bytes after the last whole
// block are returned as they came.
SecretText aes_decrypt(const sha512& key, const std::vector<char>& data);
// The same for the size bytes at data, for a caller whose cipher text is the
// head of a larger buffer.
SecretText aes_decrypt(const sha512& key, const char* data, size_t size);
