/*
 * Computes SHA-512 by giving the shared sha2 templates its word size, round count, constants and
 * rotation amounts; they do the buffering and padding and pass whole blocks to compress. The
 * context carries the state between calls, so sha512_Init must come before the first
 * sha512_Update, and sha512_Final ends the message. Both hash overloads run that sequence on a
 * local context and wipe it afterwards.
 */
#include "Crypto/Sha512.h"
#include "Crypto/CpuFeatures.h"
#include "Crypto/Sha2Constants.h"
#include "Crypto/Sha512Avx2.h"

#include "Crypto/Cleanse.h"
#include "Crypto/Sha2Core.h"
#include "Crypto/Util.h"

#include <cstring>

namespace {

struct Sha512Traits {
    using Word = uint64_t;
    static constexpr size_t blockBytes = 128;
    static constexpr int rounds = 80;
    static constexpr const uint64_t* K = SHA512_K;
    static Word bigSigma0(Word x) { return sha2::rotr(x, 28) ^ sha2::rotr(x, 34) ^ sha2::rotr(x, 39); }
    static Word bigSigma1(Word x) { return sha2::rotr(x, 14) ^ sha2::rotr(x, 18) ^ sha2::rotr(x, 41); }
    static Word smallSigma0(Word x) { return sha2::rotr(x, 1) ^ sha2::rotr(x, 8) ^ (x >> 7); }
    static Word smallSigma1(Word x) { return sha2::rotr(x, 19) ^ sha2::rotr(x, 61) ^ (x >> 6); }
};

using Compress = void (*)(uint64_t*, const uint8_t*, size_t);

void compress(uint64_t* state, const uint8_t* block, size_t blocks)
{
    // Chosen once, on the first call, since the AVX2 routine may run only where the processor
    // supports it. A count of zero leaves the state unchanged in both: 5 bytes fed to an empty
    // buffer ask for 5 / 128 = 0 blocks.
    static const Compress chosen = cpuFeatures().avx2 ? sha512CompressAvx2 : sha2::compressPortable<Sha512Traits>;
    chosen(state, block, blocks);
}

} // namespace

void sha512_Init(sha512_context* ctx)
{
    // clang-format off
    static constexpr uint64_t initial[8] = {
        0x6a09e667f3bcc908, 0xbb67ae8584caa73b, 0x3c6ef372fe94f82b, 0xa54ff53a5f1d36f1,
        0x510e527fade682d1, 0x9b05688c2b3e6c1f, 0x1f83d9abfb41bd6b, 0x5be0cd19137e2179,
    };
    // clang-format on
    std::memcpy(ctx->state, initial, sizeof initial);
    // Zero also marks the buffer as empty, so its old bytes need no clearing.
    ctx->total = 0;
}

void sha512_Update(sha512_context* ctx, const void* data, size_t len)
{
    sha2::update<Sha512Traits>(ctx, data, len, compress);
}

void sha512_Final(sha512_context* ctx, uint8_t digest[64])
{
    sha2::finish<Sha512Traits>(ctx, digest, compress);
}

sha512& sha512::hash(const char* data, unsigned len)
{
    sha512_context ctx;
    sha512_Init(&ctx);
    sha512_Update(&ctx, data, len);
    sha512_Final(&ctx, bytes);
    // The digested text is a password as often as not.
    memory_cleanse(&ctx, sizeof ctx);
    return *this;
}

sha512& sha512::hash(const std::string& s)
{
    sha512_context ctx;
    sha512_Init(&ctx);
    sha512_Update(&ctx, s.data(), s.size());
    sha512_Final(&ctx, bytes);
    // The digested text is a password as often as not.
    memory_cleanse(&ctx, sizeof ctx);
    return *this;
}

// The wallet compares password digests, so the time taken must not depend
// on where the first difference lies.
bool operator==(const sha512& a, const sha512& b)
{
    return ecc::equalConstantTime(a.bytes, b.bytes, sha512::size);
}
