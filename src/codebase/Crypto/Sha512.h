#pragma once

#include "Crypto/Cleanse.h"

#include <cstddef>
#include <cstdint>
#include <string>

// SHA-512 (FIPS 180-4).

struct sha512_context {
    uint64_t state[8];
    uint64_t total; // bytes fed so far
    uint8_t buffer[128]; // partial block; total % 128 bytes of it are in use
};

void sha512_Init(sha512_context* ctx);
void sha512_Update(sha512_context* ctx, const void* data, size_t len);
// Writes the 64-byte digest; the context must be initialised again before reuse.
void sha512_Final(sha512_context* ctx, uint8_t digest[64]);

// One SHA-512 digest as a value; a default-constructed one holds 64 zero bytes.
class sha512 {
public:
    static constexpr size_t size = 64;

    // Password digests key the wallet cipher: none is left behind in memory.
    sha512() = default;
    sha512(const sha512&) = default;
    sha512& operator=(const sha512&) = default;
    ~sha512() { memory_cleanse(bytes, size); }

    sha512& hash(const char* data, unsigned len);
    sha512& hash(const std::string& s);

    const uint8_t* data() const { return bytes; }
    uint8_t* data() { return bytes; }

    friend bool operator==(const sha512& a, const sha512& b);
    friend bool operator!=(const sha512& a, const sha512& b) { return !(a == b); }

private:
    uint8_t bytes[size] = {};
};
