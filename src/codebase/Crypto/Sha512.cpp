#include "Crypto/Sha512.h"
#include "Crypto/CpuFeatures.h"
#include "Crypto/Sha2Constants.h"
#include "Crypto/Sha512Avx2.h"

#include "Crypto/Cleanse.h"
#include "Crypto/Util.h"

#include <cstring>

namespace {

constexpr const uint64_t* K = SHA512_K;

using ecc::loadBe64;
using ecc::storeBe64;

inline uint64_t rotr(uint64_t x, int n)
{
    return (x >> n) | (x << (64 - n));
}

inline uint64_t bigSigma0(uint64_t x)
{
    return rotr(x, 28) ^ rotr(x, 34) ^ rotr(x, 39);
}
inline uint64_t bigSigma1(uint64_t x)
{
    return rotr(x, 14) ^ rotr(x, 18) ^ rotr(x, 41);
}
inline uint64_t smallSigma0(uint64_t x)
{
    return rotr(x, 1) ^ rotr(x, 8) ^ (x >> 7);
}
inline uint64_t smallSigma1(uint64_t x)
{
    return rotr(x, 19) ^ rotr(x, 61) ^ (x >> 6);
}
inline uint64_t choose(uint64_t e, uint64_t f, uint64_t g)
{
    return g ^ (e & (f ^ g));
}
inline uint64_t majority(uint64_t a, uint64_t b, uint64_t c)
{
    return (a & b) | (c & (a | b));
}

// The message schedule is a rolling window of 16 words: w[j] is replaced by
// schedule word i + j just before round i + j needs it.
#define SHA512_EXPAND(j) (w[j] += smallSigma1(w[((j) + 14) & 15]) + w[((j) + 9) & 15] + smallSigma0(w[((j) + 1) & 15]))

// One round. Instead of shifting eight variables every round, the rounds
// rotate the roles of a..h, so each round only writes d and h.
#define SHA512_ROUND(a, b, c, d, e, f, g, h, i, j)                                                                     \
    do {                                                                                                               \
        uint64_t t1 = h + bigSigma1(e) + choose(e, f, g) + K[(i) + (j)] + w[j];                                        \
        d += t1;                                                                                                       \
        h = t1 + bigSigma0(a) + majority(a, b, c);                                                                     \
    } while (0)

#define SHA512_EXPANDED_ROUND(a, b, c, d, e, f, g, h, i, j)                                                            \
    do {                                                                                                               \
        SHA512_EXPAND(j);                                                                                              \
        SHA512_ROUND(a, b, c, d, e, f, g, h, i, j);                                                                    \
    } while (0)

// Sixteen rounds bring the roles back to where they started.
#define SHA512_SIXTEEN(R, i)                                                                                           \
    R(a, b, c, d, e, f, g, h, i, 0);                                                                                   \
    R(h, a, b, c, d, e, f, g, i, 1);                                                                                   \
    R(g, h, a, b, c, d, e, f, i, 2);                                                                                   \
    R(f, g, h, a, b, c, d, e, i, 3);                                                                                   \
    R(e, f, g, h, a, b, c, d, i, 4);                                                                                   \
    R(d, e, f, g, h, a, b, c, i, 5);                                                                                   \
    R(c, d, e, f, g, h, a, b, i, 6);                                                                                   \
    R(b, c, d, e, f, g, h, a, i, 7);                                                                                   \
    R(a, b, c, d, e, f, g, h, i, 8);                                                                                   \
    R(h, a, b, c, d, e, f, g, i, 9);                                                                                   \
    R(g, h, a, b, c, d, e, f, i, 10);                                                                                  \
    R(f, g, h, a, b, c, d, e, i, 11);                                                                                  \
    R(e, f, g, h, a, b, c, d, i, 12);                                                                                  \
    R(d, e, f, g, h, a, b, c, i, 13);                                                                                  \
    R(c, d, e, f, g, h, a, b, i, 14);                                                                                  \
    R(b, c, d, e, f, g, h, a, i, 15)

void compressPortable(uint64_t* state, const uint8_t* block, size_t blocks)
{
    for (; blocks; --blocks, block += 128) {
        uint64_t w[16];
        for (int j = 0; j < 16; ++j)
            w[j] = loadBe64(block + 8 * j);

        uint64_t a = state[0], b = state[1], c = state[2], d = state[3];
        uint64_t e = state[4], f = state[5], g = state[6], h = state[7];

        SHA512_SIXTEEN(SHA512_ROUND, 0);
        for (int i = 16; i < 80; i += 16) {
            SHA512_SIXTEEN(SHA512_EXPANDED_ROUND, i);
        }

        state[0] += a;
        state[1] += b;
        state[2] += c;
        state[3] += d;
        state[4] += e;
        state[5] += f;
        state[6] += g;
        state[7] += h;
    }
}

#undef SHA512_SIXTEEN
#undef SHA512_EXPANDED_ROUND
#undef SHA512_ROUND
#undef SHA512_EXPAND

using Compress = void (*)(uint64_t*, const uint8_t*, size_t);

void compress(uint64_t* state, const uint8_t* block, size_t blocks)
{
    static const Compress chosen = cpuFeatures().avx2 ? sha512CompressAvx2 : compressPortable;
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
    ctx->total = 0;
}

void sha512_Update(sha512_context* ctx, const void* data, size_t len)
{
    if (len == 0)
        return;
    const uint8_t* in = static_cast<const uint8_t*>(data);
    size_t used = size_t(ctx->total % 128);
    ctx->total += len;
    if (used) {
        size_t take = len < 128 - used ? len : 128 - used;
        std::memcpy(ctx->buffer + used, in, take);
        in += take;
        len -= take;
        if (used + take < 128)
            return;
        compress(ctx->state, ctx->buffer, 1);
    }
    compress(ctx->state, in, len / 128);
    in += len - len % 128;
    if (len % 128)
        std::memcpy(ctx->buffer, in, len % 128);
}

void sha512_Final(sha512_context* ctx, uint8_t digest[64])
{
    size_t used = size_t(ctx->total % 128);
    ctx->buffer[used++] = 0x80;
    if (used > 112) {
        std::memset(ctx->buffer + used, 0, 128 - used);
        compress(ctx->state, ctx->buffer, 1);
        used = 0;
    }
    // The length field is 128 bits; its upper half holds the bits shifted out
    // of the 64-bit byte count.
    std::memset(ctx->buffer + used, 0, 112 - used);
    storeBe64(ctx->buffer + 112, ctx->total >> 61);
    storeBe64(ctx->buffer + 120, ctx->total << 3);
    compress(ctx->state, ctx->buffer, 1);
    for (int i = 0; i < 8; ++i)
        storeBe64(digest + 8 * i, ctx->state[i]);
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
