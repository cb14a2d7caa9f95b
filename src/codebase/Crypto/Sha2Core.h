#pragma once

#include "Crypto/Util.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// What SHA-256 and SHA-512 share (FIPS 180-4): the same round and schedule
// shape over 32- or 64-bit words, and the same buffering and padding. Each
// digest gives a traits type:
//   Word, blockBytes, rounds, K (the round constants),
//   bigSigma0, bigSigma1, smallSigma0, smallSigma1 (its rotation amounts).
namespace sha2 {

template<typename Word> inline Word rotr(Word x, int n)
{
    return (x >> n) | (x << (8 * sizeof(Word) - n));
}

template<typename Word> inline Word loadWord(const uint8_t* p)
{
    if constexpr (sizeof(Word) == 4)
        return ecc::loadBe32(p);
    else
        return ecc::loadBe64(p);
}

template<typename Word> inline void storeWord(uint8_t* p, Word v)
{
    if constexpr (sizeof(Word) == 4)
        ecc::storeBe32(p, v);
    else
        ecc::storeBe64(p, v);
}

template<typename Word> inline Word choose(Word e, Word f, Word g)
{
    return g ^ (e & (f ^ g));
}

template<typename Word> inline Word majority(Word a, Word b, Word c)
{
    return (a & b) | (c & (a | b));
}

// The message schedule is a rolling window of 16 words: w[j] is replaced by
// schedule word i + j just before round i + j needs it.
#define SHA2_EXPAND(j)                                                                                                 \
    (w[j] += T::smallSigma1(w[((j) + 14) & 15]) + w[((j) + 9) & 15] + T::smallSigma0(w[((j) + 1) & 15]))

// One round. Instead of shifting eight variables every round, the rounds
// rotate the roles of a..h, so each round only writes d and h.
#define SHA2_ROUND(a, b, c, d, e, f, g, h, i, j)                                                                       \
    do {                                                                                                               \
        const Word t1 = h + T::bigSigma1(e) + choose(e, f, g) + T::K[(i) + (j)] + w[j];                                \
        d += t1;                                                                                                       \
        h = t1 + T::bigSigma0(a) + majority(a, b, c);                                                                  \
    } while (0)

#define SHA2_EXPANDED_ROUND(a, b, c, d, e, f, g, h, i, j)                                                              \
    do {                                                                                                               \
        SHA2_EXPAND(j);                                                                                                \
        SHA2_ROUND(a, b, c, d, e, f, g, h, i, j);                                                                      \
    } while (0)

// Sixteen rounds bring the roles back to where they started.
#define SHA2_SIXTEEN(R, i)                                                                                             \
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

template<typename T> void compressPortable(typename T::Word* state, const uint8_t* block, size_t blocks)
{
    using Word = typename T::Word;
    for (; blocks; --blocks, block += T::blockBytes) {
        Word w[16];
        for (int j = 0; j < 16; ++j)
            w[j] = loadWord<Word>(block + sizeof(Word) * j);

        Word a = state[0], b = state[1], c = state[2], d = state[3];
        Word e = state[4], f = state[5], g = state[6], h = state[7];

        SHA2_SIXTEEN(SHA2_ROUND, 0);
        for (int i = 16; i < T::rounds; i += 16) {
            SHA2_SIXTEEN(SHA2_EXPANDED_ROUND, i);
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

#undef SHA2_SIXTEEN
#undef SHA2_EXPANDED_ROUND
#undef SHA2_ROUND
#undef SHA2_EXPAND

// Context: state (8 words), total (bytes fed so far), buffer (one block).
template<typename T, typename Context, typename Compress>
void update(Context* ctx, const void* data, size_t len, Compress compress)
{
    constexpr size_t block = T::blockBytes;
    if (len == 0)
        return;
    const uint8_t* in = static_cast<const uint8_t*>(data);
    size_t used = size_t(ctx->total % block);
    ctx->total += len;
    if (used) {
        size_t take = len < block - used ? len : block - used;
        std::memcpy(ctx->buffer + used, in, take);
        in += take;
        len -= take;
        if (used + take < block)
            return;
        compress(ctx->state, ctx->buffer, 1);
    }
    compress(ctx->state, in, len / block);
    in += len - len % block;
    if (len % block)
        std::memcpy(ctx->buffer, in, len % block);
}

// The length field is two words wide: 64 bits for SHA-256, 128 for SHA-512,
// whose upper half holds the bits shifted out of the 64-bit byte count.
template<typename T, typename Context, typename Compress> void finish(Context* ctx, uint8_t* digest, Compress compress)
{
    using Word = typename T::Word;
    constexpr size_t block = T::blockBytes;
    constexpr size_t lengthAt = block - 2 * sizeof(Word);
    size_t used = size_t(ctx->total % block);
    ctx->buffer[used++] = 0x80;
    if (used > lengthAt) {
        std::memset(ctx->buffer + used, 0, block - used);
        compress(ctx->state, ctx->buffer, 1);
        used = 0;
    }
    std::memset(ctx->buffer + used, 0, lengthAt - used);
    const uint64_t low = ctx->total << 3;
    if constexpr (sizeof(Word) == 4) {
        storeWord<Word>(ctx->buffer + lengthAt, Word(low >> 32));
        storeWord<Word>(ctx->buffer + lengthAt + 4, Word(low));
    } else {
        storeWord<Word>(ctx->buffer + lengthAt, ctx->total >> 61);
        storeWord<Word>(ctx->buffer + lengthAt + 8, low);
    }
    compress(ctx->state, ctx->buffer, 1);
    for (int i = 0; i < 8; ++i)
        storeWord<Word>(digest + sizeof(Word) * i, ctx->state[i]);
}

} // namespace sha2
