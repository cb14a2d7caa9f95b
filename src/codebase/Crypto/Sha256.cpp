/*
 * Provides SHA-256 both as a streaming context and as one-shot calls. A context must go through
 * sha256_Init, then any number of sha256_Update calls, then sha256_Final; the one-shot forms run
 * that sequence on a local context. Buffering and padding are left to the shared sha2 templates,
 * which receive the word functions through Sha256Traits and the block function through compress.
 */
#include "Crypto/Sha256.h"
#include "Crypto/CpuFeatures.h"
#include "Crypto/Sha256Ni.h"
#include "Crypto/Sha2Constants.h"

#include "Crypto/Sha2Core.h"
#include "Crypto/Util.h"

#include <cstring>

namespace {

// The big sigmas rotate in all three terms, while the small ones shift in the last, so bits drop
// out there.
struct Sha256Traits {
    using Word = uint32_t;
    static constexpr size_t blockBytes = 64;
    static constexpr int rounds = 64;
    static constexpr const uint32_t* K = SHA256_K;
    static Word bigSigma0(Word x) { return sha2::rotr(x, 2) ^ sha2::rotr(x, 13) ^ sha2::rotr(x, 22); }
    static Word bigSigma1(Word x) { return sha2::rotr(x, 6) ^ sha2::rotr(x, 11) ^ sha2::rotr(x, 25); }
    static Word smallSigma0(Word x) { return sha2::rotr(x, 7) ^ sha2::rotr(x, 18) ^ (x >> 3); }
    static Word smallSigma1(Word x) { return sha2::rotr(x, 17) ^ sha2::rotr(x, 19) ^ (x >> 10); }
};

using Compress = void (*)(uint32_t*, const uint8_t*, size_t);

void compress(uint32_t* state, const uint8_t* block, size_t blocks)
{
    // The choice is made on the first call and kept, so later calls skip the processor check.
    static const Compress chosen = cpuFeatures().sha ? sha256CompressNi : sha2::compressPortable<Sha256Traits>;
    chosen(state, block, blocks);
}

} // namespace

void sha256_Init(sha256_context* ctx)
{
    static constexpr uint32_t initial[8] = {
        0x6a09e667,
        0xbb67ae85,
        0x3c6ef372,
        0xa54ff53a,
        0x510e527f,
        0x9b05688c,
        0x1f83d9ab,
        0x5be0cd19,
    };
    std::memcpy(ctx->state, initial, sizeof initial);
    ctx->total = 0;
}

void sha256_Update(sha256_context* ctx, const void* data, size_t len)
{
    sha2::update<Sha256Traits>(ctx, data, len, compress);
}

void sha256_Final(sha256_context* ctx, uint8_t digest[32])
{
    sha2::finish<Sha256Traits>(ctx, digest, compress);
}

void sha256_Raw(const void* data, uint64_t len, uint8_t digest[32])
{
    sha256_context ctx;
    sha256_Init(&ctx);
    sha256_Update(&ctx, data, size_t(len));
    sha256_Final(&ctx, digest);
}

// Replaces the digest held before and returns the object itself, so a call can be chained.
sha256& sha256::hash(const char* data, unsigned len)
{
    sha256_context ctx;
    sha256_Init(&ctx);
    sha256_Update(&ctx, data, len);
    sha256_Final(&ctx, bytes);
    return *this;
}

sha256& sha256::hash(const std::string& s)
{
    sha256_context ctx;
    sha256_Init(&ctx);
    // The size is passed explicitly, so zero bytes inside the string are hashed too.
    sha256_Update(&ctx, s.data(), s.size());
    sha256_Final(&ctx, bytes);
    return *this;
}

// Digests of secrets are compared too, so the time taken must not depend on
// where the first difference lies.
bool operator==(const sha256& a, const sha256& b)
{
    return ecc::equalConstantTime(a.bytes, b.bytes, sha256::size);
}
