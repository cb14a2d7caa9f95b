#pragma once

#include <cstdint>

// AES-128 (FIPS 197) in CBC mode (NIST SP 800-38A).

struct AES_ctx {
    uint32_t roundKeys[44]; // 11 round keys, each four big-endian column words
    uint8_t iv[16]; // chaining value: the last cipher block so far
};

void AES_init_ctx_iv(AES_ctx* ctx, const uint8_t key[16], const uint8_t iv[16]);

// Both work in place on ceil(length / 16) consecutive 16-byte blocks, which
// the buffer must hold in full, and leave the last cipher block in ctx->iv so
// that a following call continues the chain.
void AES_CBC_encrypt_buffer(AES_ctx* ctx, uint8_t* buf, uint32_t length);
void AES_CBC_decrypt_buffer(AES_ctx* ctx, uint8_t* buf, uint32_t length);
// Decryption from in to out, the same blocks as the in-place call; out may
// be in, but may not overlap it otherwise.
void AES_CBC_decrypt(AES_ctx* ctx, const uint8_t* in, uint8_t* out, uint32_t length);
