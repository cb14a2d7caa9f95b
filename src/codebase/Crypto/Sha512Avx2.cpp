#include "Crypto/Sha512Avx2.h"

#if defined(__x86_64__)

#include "Crypto/Sha2Constants.h"

#include <immintrin.h>

// Each schedule word depends on the one two places before it, so one block's
// schedule gives only two words of work at a time. The schedules of two
// blocks therefore run side by side, one in each 128-bit lane, with the
// round constants added; the rounds stay scalar, where rotations cost one
// instruction.

#define AVX2_TARGET __attribute__((target("avx2,bmi,bmi2")))

namespace {

// wk[j] holds schedule words 2j and 2j + 1 plus their constants, of the first
// block in its first two entries and of the second block in the last two.
struct alignas(32) Schedules {
    uint64_t wk[40][4];
};

AVX2_TARGET inline __m256i rotr(__m256i x, int n)
{
    return _mm256_or_si256(_mm256_srli_epi64(x, n), _mm256_slli_epi64(x, 64 - n));
}

AVX2_TARGET inline __m256i smallSigma0(__m256i x)
{
    // A rotation by a whole byte is one shuffle.
    const __m256i rotate8 =
        _mm256_set_epi64x(0x080f0e0d0c0b0a09LL, 0x0007060504030201LL, 0x080f0e0d0c0b0a09LL, 0x0007060504030201LL);
    return _mm256_xor_si256(_mm256_xor_si256(rotr(x, 1), _mm256_shuffle_epi8(x, rotate8)), _mm256_srli_epi64(x, 7));
}

AVX2_TARGET inline __m256i smallSigma1(__m256i x)
{
    return _mm256_xor_si256(_mm256_xor_si256(rotr(x, 19), rotr(x, 61)), _mm256_srli_epi64(x, 6));
}

// The round constants in pairs, each pair twice, one for each block's lane.
struct alignas(32) LaneConstants {
    uint64_t k[40][4];
};

constexpr LaneConstants laneConstants()
{
    LaneConstants c {};
    for (int j = 0; j < 40; ++j)
        for (int i = 0; i < 4; ++i)
            c.k[j][i] = SHA512_K[2 * j + i % 2];
    return c;
}

constexpr LaneConstants LANE_K = laneConstants();

AVX2_TARGET inline void storeWithConstants(uint64_t* row, int j, __m256i x)
{
    const __m256i k = _mm256_load_si256(reinterpret_cast<const __m256i*>(LANE_K.k[j]));
    _mm256_store_si256(reinterpret_cast<__m256i*>(row), _mm256_add_epi64(x, k));
}

// Schedule words 0 to 15 of both blocks, read from the message. x is the
// window of the last 16 words: x[j % 8] holds words 2j and 2j + 1.
AVX2_TARGET inline void loadSchedules(Schedules& s, __m256i x[8], const uint8_t* first, const uint8_t* second)
{
    const __m256i byteSwap =
        _mm256_set_epi64x(0x08090a0b0c0d0e0fLL, 0x0001020304050607LL, 0x08090a0b0c0d0e0fLL, 0x0001020304050607LL);
    for (int j = 0; j < 8; ++j) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + 16 * j));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(second + 16 * j));
        x[j] = _mm256_shuffle_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(a), b, 1), byteSwap);
        storeWithConstants(s.wk[j], j, x[j]);
    }
}

// Schedule words 2(base + j) and 2(base + j) + 1 of both blocks, for j from 8
// to 15 and base a multiple of 8, in place of the words 16 before them in the
// window; rows is s.wk[base].
AVX2_TARGET inline void expandSchedules(uint64_t* rows, __m256i x[8], int j, int base)
{
    const __m256i w7 = _mm256_alignr_epi8(x[(j - 3) % 8], x[(j - 4) % 8], 8);
    const __m256i w15 = _mm256_alignr_epi8(x[(j - 7) % 8], x[j % 8], 8);
    x[j % 8] = _mm256_add_epi64(
        _mm256_add_epi64(smallSigma1(x[(j - 1) % 8]), w7), _mm256_add_epi64(smallSigma0(w15), x[j % 8]));
    storeWithConstants(rows + 4 * j, j + base, x[j % 8]);
}

AVX2_TARGET inline uint64_t rotr(uint64_t x, int n)
{
    return (x >> n) | (x << (64 - n));
}

// One round, with the roles of a..h rotated by the caller so that only d and
// h are written; T1 is formed once and added to both. The rounds are bound
// by the ALUs, not by latency, so the fewest operations win. Maj(a, b, c) =
// b ^ ((a ^ b) & (b ^ c)), where b ^ c is the a ^ b of the round before,
// carried in ab.
#define SHA512_ROUND(a, b, c, d, e, f, g, h, t)                                                                        \
    do {                                                                                                               \
        const uint64_t t1 =                                                                                            \
            h + w[(t) / 2 * 4 + (t) % 2] + (rotr(e, 14) ^ rotr(e, 18) ^ rotr(e, 41)) + (g ^ (e & (f ^ g)));            \
        const uint64_t nextAb = a ^ b;                                                                                 \
        const uint64_t maj = b ^ (nextAb & ab);                                                                        \
        ab = nextAb;                                                                                                   \
        d += t1;                                                                                                       \
        h = t1 + (rotr(a, 28) ^ rotr(a, 34) ^ rotr(a, 39)) + maj;                                                      \
    } while (0)

// Eight rounds, from round t of those w points at.
#define SHA512_EIGHT(t)                                                                                                \
    SHA512_ROUND(a, b, c, d, e, f, g, h, (t) + 0);                                                                     \
    SHA512_ROUND(h, a, b, c, d, e, f, g, (t) + 1);                                                                     \
    SHA512_ROUND(g, h, a, b, c, d, e, f, (t) + 2);                                                                     \
    SHA512_ROUND(f, g, h, a, b, c, d, e, (t) + 3);                                                                     \
    SHA512_ROUND(e, f, g, h, a, b, c, d, (t) + 4);                                                                     \
    SHA512_ROUND(d, e, f, g, h, a, b, c, (t) + 5);                                                                     \
    SHA512_ROUND(c, d, e, f, g, h, a, b, (t) + 6);                                                                     \
    SHA512_ROUND(b, c, d, e, f, g, h, a, (t) + 7)

#define SHA512_BEGIN                                                                                                   \
    uint64_t a = state[0], b = state[1], c = state[2], d = state[3];                                                   \
    uint64_t e = state[4], f = state[5], g = state[6], h = state[7];                                                   \
    uint64_t ab = b ^ c

#define SHA512_END                                                                                                     \
    state[0] += a;                                                                                                     \
    state[1] += b;                                                                                                     \
    state[2] += c;                                                                                                     \
    state[3] += d;                                                                                                     \
    state[4] += e;                                                                                                     \
    state[5] += f;                                                                                                     \
    state[6] += g;                                                                                                     \
    state[7] += h

// The rounds of the second block, whose schedule firstOfTwo left in lane 2.
AVX2_TARGET __attribute__((noinline)) void secondOfTwo(uint64_t state[8], const Schedules& s)
{
    SHA512_BEGIN;
    const uint64_t* w = &s.wk[0][2];
#pragma GCC unroll 1
    for (int t = 0; t < 80; t += 8, w += 16) {
        SHA512_EIGHT(0);
    }
    SHA512_END;
}

// The rounds of the first block, with the schedules of both blocks
// computed into s, sixteen words ahead, among them, so that the vector work
// runs beside the scalar rounds instead of before them; the second block's
// rounds then find theirs ready in lane 2.
AVX2_TARGET __attribute__((noinline)) void firstOfTwo(
    uint64_t state[8], Schedules& s, const uint8_t* first, const uint8_t* second)
{
    // Sixteen rounds replace the whole window, so the window indices are
    // the same on every pass and the window stays in registers; w both
    // reads the pass's words and stores those sixteen ahead, leaving the
    // rounds enough general registers.
    __m256i x[8];
    loadSchedules(s, x, first, second);
    SHA512_BEGIN;
    uint64_t* w = s.wk[0];
#pragma GCC unroll 1
    for (int base = 0; base < 32; base += 8, w += 32) {
#pragma GCC unroll 4
        for (int j = 8; j < 12; ++j)
            expandSchedules(w, x, j, base);
        SHA512_EIGHT(0);
#pragma GCC unroll 4
        for (int j = 12; j < 16; ++j)
            expandSchedules(w, x, j, base);
        SHA512_EIGHT(8);
    }
    SHA512_EIGHT(0);
    SHA512_EIGHT(8);
    SHA512_END;
}

#undef SHA512_END
#undef SHA512_BEGIN
#undef SHA512_EIGHT
#undef SHA512_ROUND

} // namespace

AVX2_TARGET void sha512CompressAvx2(uint64_t state[8], const uint8_t* blocks, size_t count)
{
    Schedules s;
    for (; count >= 2; count -= 2, blocks += 256) {
        firstOfTwo(state, s, blocks, blocks + 128);
        secondOfTwo(state, s);
    }
    // A last single block takes the same road, its schedule computed twice.
    if (count)
        firstOfTwo(state, s, blocks, blocks);
}

#else

void sha512CompressAvx2(uint64_t*, const uint8_t*, size_t) { }

#endif
