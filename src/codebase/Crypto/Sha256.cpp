#include "Crypto/Sha256.h"
#include "Crypto/CpuFeatures.h"
#include "Crypto/Sha256Ni.h"
#include "Crypto/Sha2Constants.h"

#include "Crypto/Util.h"

#include <cstring>

namespace {

constexpr const uint32_t* K = SHA256_K;

using ecc::loadBe32;
using ecc::storeBe32;

inline uint32_t rotr(uint32_t x, int n)
{
    return (x >> n) | (x << (32 - n));
}

inline uint32_t bigSigma0(uint32_t x)
{
    return rotr(x, 2) ^ rotr(x, 13) ^ rotr(x, 22);
}
inline uint32_t bigSigma1(uint32_t x)
{
    return rotr(x, 6) ^ rotr(x, 11) ^ rotr(x, 25);
}
inline uint32_t smallSigma0(uint32_t x)
{
    return rotr(x, 7) ^ rotr(x, 18) ^ (x >> 3);
}
inline uint32_t smallSigma1(uint32_t x)
{
    return rotr(x, 17) ^ rotr(x, 19) ^ (x >> 10);
}
inline uint32_t choose(uint32_t e, uint32_t f, uint32_t g)
{
    return g ^ (e & (f ^ g));
}
inline uint32_t majority(uint32_t a, uint32_t b, uint32_t c)
{
    return (a & b) | (c & (a | b));
}

// The message schedule is a rolling window of 16 words: w[j] is replaced by
// schedule word i + j just before round i + j needs it.
#define SHA256_EXPAND(j) (w[j] += smallSigma1(w[((j) + 14) & 15]) + w[((j) + 9) & 15] + smallSigma0(w[((j) + 1) & 15]))

// One round. Instead of shifting eight variables every round, the rounds
// rotate the roles of a..h, so each round only writes d and h.
#define SHA256_ROUND(a, b, c, d, e, f, g, h, i, j)                                                                     \
    do {                                                                                                               \
        uint32_t t1 = h + bigSigma1(e) + choose(e, f, g) + K[(i) + (j)] + w[j];                                        \
        d += t1;                                                                                                       \
        h = t1 + bigSigma0(a) + majority(a, b, c);                                                                     \
    } while (0)

#define SHA256_EXPANDED_ROUND(a, b, c, d, e, f, g, h, i, j)                                                            \
    do {                                                                                                               \
        SHA256_EXPAND(j);                                                                                              \
        SHA256_ROUND(a, b, c, d, e, f, g, h, i, j);                                                                    \
    } while (0)

// Sixteen rounds bring the roles back to where they started.
#define SHA256_SIXTEEN(R, i)                                                                                           \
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

void compressPortable(uint32_t* state, const uint8_t* block, size_t blocks)
{
    for (; blocks; --blocks, block += 64) {
        uint32_t w[16];
        for (int j = 0; j < 16; ++j)
            w[j] = loadBe32(block + 4 * j);

        uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
        uint32_t e = state[4], f = state[5], g = state[6], h = state[7];

        SHA256_SIXTEEN(SHA256_ROUND, 0);
        for (int i = 16; i < 64; i += 16) {
            SHA256_SIXTEEN(SHA256_EXPANDED_ROUND, i);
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

#undef SHA256_SIXTEEN
#undef SHA256_EXPANDED_ROUND
#undef SHA256_ROUND
#undef SHA256_EXPAND

using Compress = void (*)(uint32_t*, const uint8_t*, size_t);

void compress(uint32_t* state, const uint8_t* block, size_t blocks)
{
    static const Compress chosen = cpuFeatures().sha ? sha256CompressNi : compressPortable;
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
    if (len == 0)
        return;
    const uint8_t* in = static_cast<const uint8_t*>(data);
    size_t used = size_t(ctx->total % 64);
    ctx->total += len;
    if (used) {
        size_t take = len < 64 - used ? len : 64 - used;
        std::memcpy(ctx->buffer + used, in, take);
        in += take;
        len -= take;
        if (used + take < 64)
            return;
        compress(ctx->state, ctx->buffer, 1);
    }
    compress(ctx->state, in, len / 64);
    in += len - len % 64;
    if (len % 64)
        std::memcpy(ctx->buffer, in, len % 64);
}

void sha256_Final(sha256_context* ctx, uint8_t digest[32])
{
    size_t used = size_t(ctx->total % 64);
    uint64_t bits = ctx->total * 8;
    ctx->buffer[used++] = 0x80;
    if (used > 56) {
        std::memset(ctx->buffer + used, 0, 64 - used);
        compress(ctx->state, ctx->buffer, 1);
        used = 0;
    }
    std::memset(ctx->buffer + used, 0, 56 - used);
    storeBe32(ctx->buffer + 56, uint32_t(bits >> 32));
    storeBe32(ctx->buffer + 60, uint32_t(bits));
    compress(ctx->state, ctx->buffer, 1);
    for (int i = 0; i < 8; ++i)
        storeBe32(digest + 4 * i, ctx->state[i]);
}

void sha256_Raw(const void* data, uint64_t len, uint8_t digest[32])
{
    sha256_context ctx;
    sha256_Init(&ctx);
    sha256_Update(&ctx, data, size_t(len));
    sha256_Final(&ctx, digest);
}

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
