#include "Crypto/Sha256Ni.h"

#if defined(__x86_64__)

#include "Crypto/Sha2Constants.h"

#include <immintrin.h>

// The SHA extensions keep the state as two vectors, ABEF and CDGH, and run
// two rounds per instruction; the message schedule advances four words at a
// time, interleaved with the rounds that consume the words before them.

#define SHA_NI_TARGET __attribute__((target("sha,sse4.1")))

namespace {

SHA_NI_TARGET inline __m128i loadWords(const uint8_t* p)
{
    const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), byteSwap);
}

// Rounds 4g to 4g + 3, and the schedule steps they leave room for:
// w[(g + 1) % 4] becomes words 4(g + 1).. once its first half is in place,
// and w[(g - 1) % 4] gets the first half of words 4(g + 3)...
SHA_NI_TARGET inline void fourRounds(int g, __m128i (&w)[4], __m128i& abef, __m128i& cdgh)
{
    const __m128i current = w[g & 3];
    __m128i sum = _mm_add_epi32(current, _mm_load_si128(reinterpret_cast<const __m128i*>(SHA256_K + 4 * g)));
    cdgh = _mm_sha256rnds2_epu32(cdgh, abef, sum);
    if (g >= 3 && g <= 14) {
        __m128i& next = w[(g + 1) & 3];
        next = _mm_add_epi32(next, _mm_alignr_epi8(current, w[(g - 1) & 3], 4));
        next = _mm_sha256msg2_epu32(next, current);
    }
    sum = _mm_shuffle_epi32(sum, 0x0e);
    abef = _mm_sha256rnds2_epu32(abef, cdgh, sum);
    if (g >= 1 && g <= 12)
        w[(g - 1) & 3] = _mm_sha256msg1_epu32(w[(g - 1) & 3], current);
}

} // namespace

SHA_NI_TARGET void sha256CompressNi(uint32_t state[8], const uint8_t* blocks, size_t count)
{
    const __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state));
    const __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4));
    const __m128i cdab = _mm_shuffle_epi32(dcba, 0xb1);
    const __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1b);
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xf0);

    for (; count; --count, blocks += 64) {
        const __m128i abefBefore = abef, cdghBefore = cdgh;
        __m128i w[4] = {loadWords(blocks), loadWords(blocks + 16), loadWords(blocks + 32), loadWords(blocks + 48)};
#pragma GCC unroll 16
        for (int g = 0; g < 16; ++g)
            fourRounds(g, w, abef, cdgh);
        abef = _mm_add_epi32(abef, abefBefore);
        cdgh = _mm_add_epi32(cdgh, cdghBefore);
    }

    const __m128i feba = _mm_shuffle_epi32(abef, 0x1b);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xb1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_blend_epi16(feba, dchg, 0xf0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), _mm_alignr_epi8(dchg, feba, 8));
}

#else

void sha256CompressNi(uint32_t*, const uint8_t*, size_t) { }

#endif
