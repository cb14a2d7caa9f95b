#include "Crypto/GeneratorMultiply.h"

#include "Crypto/Cleanse.h"

namespace ecc {

namespace {

using u128 = unsigned __int128;

// The comb: the 264 digit positions i = (TEETH * block + tooth) * SPACING
// + offset. Each addition takes one digit from each of the six teeth of a
// block; 11 blocks times 4 offsets make 44 additions and 3 doublings.
constexpr int BLOCKS = 11;
constexpr int TEETH = 6;
constexpr int SPACING = 4;
constexpr int COMB_BITS = BLOCKS * TEETH * SPACING;
constexpr int ENTRIES = 1 << (TEETH - 1);

constexpr uint64_t N[4] = {0xBFD25E8CD0364141ULL, 0xBAAEDCE6AF48A03BULL, 0xFFFFFFFFFFFFFFFEULL, 0xFFFFFFFFFFFFFFFFULL};

struct StoredPoint {
    uint64_t x[4], y[4];
};

// entries[block][j] = sum over the teeth t of s_t 2^((TEETH block + t) SPACING) G,
// where s_t is +1 or -1 by bit t of j for t below TEETH - 1 and s = +1 for
// the last tooth; the digit patterns whose last tooth is -1 are the
// negations of these.
struct CombTable {
    StoredPoint entries[BLOCKS][ENTRIES];

    CombTable();
};

JacobianPoint negation(const JacobianPoint& a)
{
    JacobianPoint r = a;
    r.y.setNegation(a.y, 2);
    r.y.normalizeWeak();
    return r;
}

CombTable::CombTable()
{
    JacobianPoint teeth[BLOCKS * TEETH];
    JacobianPoint power;
    power.setAffine(AffinePoint::generator());
    for (int i = 0; i < BLOCKS * TEETH; ++i) {
        teeth[i] = power;
        for (int j = 0; j < SPACING; ++j)
            power.setDouble(power);
    }

    for (int block = 0; block < BLOCKS; ++block) {
        JacobianPoint e[ENTRIES];
        const JacobianPoint* tooth = teeth + block * TEETH;
        e[0] = tooth[TEETH - 1];
        for (int t = 0; t < TEETH - 1; ++t)
            e[0].setSumVar(e[0], negation(tooth[t]));
        for (int t = 0; t < TEETH - 1; ++t) {
            JacobianPoint twice;
            twice.setDouble(tooth[t]);
            for (int j = 0; j < (1 << t); ++j)
                e[j + (1 << t)].setSumVar(e[j], twice);
        }
        AffinePoint affine[ENTRIES];
        toAffineBatchVar(affine, e, ENTRIES);
        for (int j = 0; j < ENTRIES; ++j) {
            affine[j].x.getWords(entries[block][j].x);
            affine[j].y.getWords(entries[block][j].y);
        }
    }
}

const CombTable& combTable()
{
    static const CombTable table;
    return table;
}

// The entry at index of a block, read by scanning the whole block so that
// the memory touched does not depend on index.
AffinePoint lookup(const StoredPoint* block, uint64_t index)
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
void combDigits(uint64_t b[5], const uint64_t v[5])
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
void extendedScalar(uint64_t v[5], const Scalar& k)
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

void cmovPoint(JacobianPoint& r, const JacobianPoint& a, uint64_t flag)
{
    r.x.cmov(a.x, flag);
    r.y.cmov(a.y, flag);
    r.z.cmov(a.z, flag);
    r.infinity = (r.infinity & (flag - 1)) | (a.infinity & (0 - flag));
}

} // namespace

JacobianPoint multiplyGenerator(const Scalar& k)
{
    const CombTable& table = combTable();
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
            AffinePoint p = lookup(table.entries[block], index);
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
