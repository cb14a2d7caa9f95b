#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// SHA-256 (FIPS 180-4).

struct sha256_context {
    uint32_t state[8];
    uint64_t total; // bytes fed so far
    uint8_t buffer[64]; // partial block; total % 64 bytes of it are in use
};

void sha256_Init(sha256_context* ctx);
void sha256_Update(sha256_context* ctx, const void* data, size_t len);
// Writes the 32-byte digest; the context must be initialised again before reuse.
void sha256_Final(sha256_context* ctx, uint8_t digest[32]);

void sha256_Raw(const void* data, uint64_t len, uint8_t digest[32]);

// One SHA-256 digest as a value; a default-constructed one holds 32 zero bytes.
class sha256 {
public:
    static constexpr size_t size = 32;

    sha256& hash(const char* data, unsigned len);
    sha256& hash(const std::string& s);

    const uint8_t* data() const { return bytes; }
    uint8_t* data() { return bytes; }

    friend bool operator==(const sha256& a, const sha256& b);
    friend bool operator!=(const sha256& a, const sha256& b) { return !(a == b); }

private:
    uint8_t bytes[size] = {};
};
