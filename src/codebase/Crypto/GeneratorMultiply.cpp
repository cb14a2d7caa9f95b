#include "Crypto/GeneratorMultiply.h"
#include "Crypto/PrecomputedPoints.h"

#include "Crypto/Cleanse.h"
#include "Crypto/HotCode.h"

namespace ecc {

namespace {

using u128 = unsigned __int128;

// The comb of PrecomputedPoints.h: each addition takes one digit from each
// of the six teeth of a block; 11 blocks times 4 offsets make 44 additions
// and 3 doublings.
constexpr int BLOCKS = COMB_BLOCKS;
constexpr int TEETH = COMB_TEETH;
constexpr int SPACING = COMB_SPACING;
constexpr int COMB_BITS = BLOCKS * TEETH * SPACING;
constexpr int ENTRIES = COMB_ENTRIES;

constexpr uint64_t N[4] = {0xBFD25E8CD0364141ULL, 0xBAAEDCE6AF48A03BULL, 0xFFFFFFFFFFFFFFFEULL, 0xFFFFFFFFFFFFFFFFULL};

// The entry at index of a block, read by scanning the whole block so that
// the memory touched does not depend on index.
ECC_HOT_CODE AffinePoint lookup(const StoredPoint* block, uint64_t index)
{
    uint64_t x[4] = {0, 0, 0, 0}, y[4] = {0, 0, 0, 0};
    for (uint64_t j = 0; j < ENTRIES; ++j) {
        const uint64_t mask = 0 - (((j ^ index) - 1) >> 63);
        for (int w = 0; w < 4; ++w) {
            x[w] |= block[j].x[w] & mask;
            y[w] |= block[j].y[w] & mask;
        }
    }
    AffinePoint p;
    p.x.setWords(x);
    p.y.setWords(y);
    p.infinity = 0;
    memory_cleanse(x, sizeof x);
    memory_cleanse(y, sizeof y);
    return p;
}

// The comb digits b of v: v = sum over i < COMB_BITS of (2 b_i - 1) 2^i,
// that is b = (v + 2^COMB_BITS - 1) / 2 for the odd v below 2^257 here.
ECC_HOT_CODE void combDigits(uint64_t b[5], const uint64_t v[5])
{
    u128 acc = 0;
    for (int i = 0; i < 5; ++i) {
        acc += u128(v[i]) + (i < 4 ? ~uint64_t(0) : (uint64_t(1) << (COMB_BITS - 256)) - 1);
        b[i] = uint64_t(acc);
        acc >>= 64;
    }
    for (int i = 0; i < 4; ++i)
        b[i] = (b[i] >> 1) | (b[i + 1] << 63);
    b[4] >>= 1;
}

// k + n, or k + 2n when k + n is below 2^256: at least 2^256, below 2^257.
ECC_HOT_CODE void extendedScalar(uint64_t v[5], const Scalar& k)
{
    u128 acc = 0;
    for (int i = 0; i < 4; ++i) {
        acc += u128(k.d[i]) + N[i];
        v[i] = uint64_t(acc);
        acc >>= 64;
    }
    v[4] = uint64_t(acc);
    const uint64_t mask = v[4] - 1;
    acc = 0;
    for (int i = 0; i < 4; ++i) {
        acc += u128(v[i]) + (N[i] & mask);
        v[i] = uint64_t(acc);
        acc >>= 64;
    }
    v[4] += uint64_t(acc);
}

[[maybe_unused]] const bool combTableMapped = touchPages(combTable, sizeof combTable);
[[maybe_unused]] const bool hotCodeMapped = touchPages(__start_ecc_hot_code, hotCodeSize());

ECC_HOT_CODE void cmovPoint(JacobianPoint& r, const JacobianPoint& a, uint64_t flag)
{
    r.x.cmov(a.x, flag);
    r.y.cmov(a.y, flag);
    r.z.cmov(a.z, flag);
    r.infinity = (r.infinity & (flag - 1)) | (a.infinity & (0 - flag));
}

} // namespace

ECC_HOT_CODE JacobianPoint multiplyGenerator(const Scalar& k)
{
    uint64_t v[5], b[5];
    extendedScalar(v, k);
    // The comb represents odd numbers only: an even v is taken as v + 1 and
    // G subtracted at the end.
    const uint64_t even = (v[0] & 1) ^ 1;
    v[0] |= 1;
    combDigits(b, v);

    JacobianPoint r = JacobianPoint::pointAtInfinity();
    for (int offset = SPACING - 1; offset >= 0; --offset) {
        if (offset != SPACING - 1)
            r.setDouble(r);
        for (int block = 0; block < BLOCKS; ++block) {
            uint64_t bits = 0;
            for (int t = 0; t < TEETH; ++t) {
                const int i = (block * TEETH + t) * SPACING + offset;
                bits |= ((b[i / 64] >> (i % 64)) & 1) << t;
            }
            const uint64_t positive = bits >> (TEETH - 1);
            const uint64_t index = (bits ^ ((positive - 1) & (ENTRIES - 1))) & (ENTRIES - 1);
            AffinePoint p = lookup(combTable[block], index);
            FieldElement negatedY;
            negatedY.setNegation(p.y, 1);
            p.y.cmov(negatedY, positive ^ 1);
            r.setSumAffine(r, p);
            memory_cleanse(&p, sizeof p);
            memory_cleanse(&negatedY, sizeof negatedY);
        }
    }
    memory_cleanse(v, sizeof v);
    memory_cleanse(b, sizeof b);

    AffinePoint minusG;
    minusG.setNegation(AffinePoint::generator());
    JacobianPoint corrected;
    corrected.setSumAffine(r, minusG);
    cmovPoint(r, corrected, even);
    memory_cleanse(&corrected, sizeof corrected);
    return r;
}

} // namespace ecc
