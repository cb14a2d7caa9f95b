#pragma once

#include <cstddef>
#include <cstdint>

// AES-128-CBC on AES-NI over count whole blocks, with the round keys of
// AES_ctx (four big-endian column words each); iv is the chaining value on
// entry and the last cipher block on return. Call them only when
// cpuFeatures().aes holds. Encryption works in place; decryption reads in
// and writes out, which may be the same buffer.
void aesCbcEncryptNi(const uint32_t roundKeys[44], uint8_t iv[16], uint8_t* buf, size_t count);
void aesCbcDecryptNi(const uint32_t roundKeys[44], uint8_t iv[16], const uint8_t* in, uint8_t* out, size_t count);
// The same decryption two blocks an instruction on the YMM registers; call
// it only when cpuFeatures().vaes holds.
void aesCbcDecryptVaes(const uint32_t roundKeys[44], uint8_t iv[16], const uint8_t* in, uint8_t* out, size_t count);
