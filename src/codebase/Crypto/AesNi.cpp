#include "Crypto/AesNi.h"

#if defined(__x86_64__)

#include "Crypto/Cleanse.h"

#include <immintrin.h>

#define AES_NI_TARGET __attribute__((target("aes,sse4.1")))
#define VAES_TARGET __attribute__((target("vaes,avx2,aes,sse4.1")))

namespace {

struct RoundKeys {
    __m128i k[11];
};

// The context keeps each round key as four big-endian words; the
// instructions take the sixteen bytes in order.
AES_NI_TARGET RoundKeys encryptionKeys(const uint32_t* words)
{
    const __m128i byteSwap = _mm_set_epi8(12, 13, 14, 15, 8, 9, 10, 11, 4, 5, 6, 7, 0, 1, 2, 3);
    RoundKeys r;
    for (int i = 0; i < 11; ++i)
        r.k[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(words + 4 * i)), byteSwap);
    return r;
}

// The equivalent inverse cipher's keys, last round first.
AES_NI_TARGET RoundKeys decryptionKeys(const RoundKeys& e)
{
    RoundKeys d;
    d.k[0] = e.k[10];
    for (int i = 1; i < 10; ++i)
        d.k[i] = _mm_aesimc_si128(e.k[10 - i]);
    d.k[10] = e.k[0];
    return d;
}

// Clears round keys, in a way the compiler may not drop as a dead store.
void wipe(RoundKeys& keys)
{
    volatile uint8_t* p = reinterpret_cast<volatile uint8_t*>(&keys);
    for (size_t i = 0; i < sizeof keys; ++i)
        p[i] = 0;
}

AES_NI_TARGET inline __m128i load(const uint8_t* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

AES_NI_TARGET inline void store(uint8_t* p, __m128i v)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// N consecutive blocks from in to out: the block cipher has no chain, so
// the N blocks' rounds overlap; chain is the cipher block before them on
// entry and their last one on return. All N are read before any is
// written, so out may be in.
template<int N>
AES_NI_TARGET inline void decryptGroup(const RoundKeys& d, const uint8_t* in, uint8_t* out, __m128i& chain)
{
    __m128i cipher[N], x[N];
    for (int i = 0; i < N; ++i) {
        cipher[i] = load(in + 16 * i);
        x[i] = _mm_xor_si128(cipher[i], d.k[0]);
    }
    for (int round = 1; round < 10; ++round)
        for (int i = 0; i < N; ++i)
            x[i] = _mm_aesdec_si128(x[i], d.k[round]);
    for (int i = 0; i < N; ++i) {
        x[i] = _mm_aesdeclast_si128(x[i], d.k[10]);
        store(out + 16 * i, _mm_xor_si128(x[i], chain));
        chain = cipher[i];
    }
}

// Eight blocks in flight cover the latency of one AESDEC at one issued per
// cycle.
constexpr int GROUP = 8;

AES_NI_TARGET __attribute__((noinline)) void encryptCbc(
    const uint32_t roundKeys[44], uint8_t iv[16], uint8_t* buf, size_t count)
{
    RoundKeys e = encryptionKeys(roundKeys);
    __m128i chain = load(iv);
    for (; count; --count, buf += 16) {
        // The plaintext's share of the first round does not wait for the chain.
        __m128i x = _mm_xor_si128(_mm_xor_si128(load(buf), e.k[0]), chain);
        for (int round = 1; round < 10; ++round)
            x = _mm_aesenc_si128(x, e.k[round]);
        chain = _mm_aesenclast_si128(x, e.k[10]);
        store(buf, chain);
    }
    store(iv, chain);
    wipe(e);
}

AES_NI_TARGET __attribute__((noinline)) void decryptCbc(
    const uint32_t roundKeys[44], uint8_t iv[16], const uint8_t* in, uint8_t* out, size_t count)
{
    RoundKeys e = encryptionKeys(roundKeys);
    RoundKeys d = decryptionKeys(e);
    __m128i chain = load(iv);
    for (; count >= GROUP; count -= GROUP, in += 16 * GROUP, out += 16 * GROUP)
        decryptGroup<GROUP>(d, in, out, chain);
    for (; count; --count, in += 16, out += 16)
        decryptGroup<1>(d, in, out, chain);
    store(iv, chain);
    wipe(e);
    wipe(d);
}

// Sixteen blocks in flight, eight registers of two, cover the latency of
// VAESDEC at two issued per cycle.
constexpr int PAIRS = 8;

VAES_TARGET inline __m256i load256(const uint8_t* p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// 2 PAIRS blocks from in to out, out possibly in. Each register's plaintext
// is XORed with the two cipher blocks before its own, read from in just
// before it is stored; the stores go from the last register to the first,
// so that no store overwrites a cipher block a later XOR reads.
VAES_TARGET inline void decryptPairs(const __m256i (&k)[11], const uint8_t* in, uint8_t* out, __m128i& chain)
{
    __m256i x[PAIRS];
    for (int j = 0; j < PAIRS; ++j)
        x[j] = _mm256_xor_si256(load256(in + 32 * j), k[0]);
    for (int round = 1; round < 10; ++round)
        for (int j = 0; j < PAIRS; ++j)
            x[j] = _mm256_aesdec_epi128(x[j], k[round]);
    const __m128i before = chain;
    chain = load(in + 32 * PAIRS - 16);
    for (int j = PAIRS; j-- > 0;) {
        const __m256i previous =
            j ? load256(in + 32 * j - 16) : _mm256_inserti128_si256(_mm256_castsi128_si256(before), load(in), 1);
        x[j] = _mm256_aesdeclast_epi128(x[j], k[10]);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32 * j), _mm256_xor_si256(x[j], previous));
    }
}

VAES_TARGET __attribute__((noinline)) void decryptCbcVaes(
    const uint32_t roundKeys[44], uint8_t iv[16], const uint8_t* in, uint8_t* out, size_t count)
{
    RoundKeys e = encryptionKeys(roundKeys);
    RoundKeys d = decryptionKeys(e);
    __m256i k[11];
    for (int round = 0; round < 11; ++round)
        k[round] = _mm256_broadcastsi128_si256(d.k[round]);
    __m128i chain = load(iv);
    for (; count >= 2 * PAIRS; count -= 2 * PAIRS, in += 32 * PAIRS, out += 32 * PAIRS)
        decryptPairs(k, in, out, chain);
    for (; count; --count, in += 16, out += 16)
        decryptGroup<1>(d, in, out, chain);
    store(iv, chain);
    wipe(e);
    wipe(d);
    volatile uint8_t* p = reinterpret_cast<volatile uint8_t*>(k);
    for (size_t i = 0; i < sizeof k; ++i)
        p[i] = 0;
    _mm256_zeroall();
}

// Copies of the round keys outlive wipe(): registers spilled to the stack,
// and with little optimisation the intrinsics' temporaries, in the frames of
// the calls above. Those frames stood just below the caller's, where this
// one's array now lies.
__attribute__((noinline)) void wipeStackBelow()
{
    uint8_t area[2048];
    memory_cleanse(area, sizeof area);
}

} // namespace

void aesCbcEncryptNi(const uint32_t roundKeys[44], uint8_t iv[16], uint8_t* buf, size_t count)
{
    encryptCbc(roundKeys, iv, buf, count);
    wipeStackBelow();
}

void aesCbcDecryptNi(const uint32_t roundKeys[44], uint8_t iv[16], const uint8_t* in, uint8_t* out, size_t count)
{
    decryptCbc(roundKeys, iv, in, out, count);
    wipeStackBelow();
}

void aesCbcDecryptVaes(const uint32_t roundKeys[44], uint8_t iv[16], const uint8_t* in, uint8_t* out, size_t count)
{
    decryptCbcVaes(roundKeys, iv, in, out, count);
    wipeStackBelow();
}

#else

void aesCbcEncryptNi(const uint32_t*, uint8_t*, uint8_t*, size_t) { }
void aesCbcDecryptNi(const uint32_t*, uint8_t*, const uint8_t*, uint8_t*, size_t) { }
void aesCbcDecryptVaes(const uint32_t*, uint8_t*, const uint8_t*, uint8_t*, size_t) { }

#endif
