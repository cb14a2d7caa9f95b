/*
 * Builds the tables of multiples of the generator G and prints them as C++ source. Points are
 * computed in Jacobian form by doublings and additions, then turned affine and stored as plain
 * words. The source writer only formats tables already filled, so computePointTables has to run
 * before pointTablesSource.
 */
#include "PointTables.h"

#include "Crypto/GroupPoint.h"

#include <cstdio>
#include <vector>

namespace ecc {

namespace {

JacobianPoint negation(const JacobianPoint& a)
{
    JacobianPoint r = a;
    r.y.setNegation(a.y, 3);
    r.y.normalizeWeak();
    return r;
}

// A table entry has room for x and y only, so the points are made affine before their words are
// copied.
void store(StoredPoint* out, const JacobianPoint* points, int count)
{
    std::vector<AffinePoint> affine(static_cast<size_t>(count));
    toAffineBatchVar(affine.data(), points, size_t(count));
    for (int i = 0; i < count; ++i) {
        affine[size_t(i)].x.getWords(out[i].x);
        affine[size_t(i)].y.getWords(out[i].y);
    }
}

void computeComb(StoredPoint comb[COMB_BLOCKS][COMB_ENTRIES])
{
    JacobianPoint teeth[COMB_BLOCKS * COMB_TEETH];
    JacobianPoint power;
    power.setAffine(AffinePoint::generator());
    // Tooth i becomes 2^(i * COMB_SPACING) * G, since power is doubled COMB_SPACING times between
    // one tooth and the next.
    for (JacobianPoint& tooth : teeth) {
        tooth = power;
        for (int j = 0; j < COMB_SPACING; ++j)
            power.setDouble(power);
    }

    for (int block = 0; block < COMB_BLOCKS; ++block) {
        JacobianPoint e[COMB_ENTRIES];
        const JacobianPoint* tooth = teeth + block * COMB_TEETH;
        // Entry 0 takes the block's top tooth with a plus sign and the lower teeth with a minus
        // sign. With three teeth it is T2 - T1 - T0.
        e[0] = tooth[COMB_TEETH - 1];
        for (int t = 0; t < COMB_TEETH - 1; ++t)
            e[0].setSumVar(e[0], negation(tooth[t]));
        // Adding twice a tooth turns its minus into a plus, so bit t of an entry's index gives the
        // sign of tooth t. With three teeth, e[1] = T2 - T1 + T0 and e[2] = T2 + T1 - T0. Each
        // round doubles the number of entries filled, so COMB_ENTRIES has to be 2^(COMB_TEETH -
        // 1).
        for (int t = 0; t < COMB_TEETH - 1; ++t) {
            JacobianPoint twice;
            twice.setDouble(tooth[t]);
            for (int j = 0; j < (1 << t); ++j)
                e[j + (1 << t)].setSumVar(e[j], twice);
        }
        store(comb[block], e, COMB_ENTRIES);
    }
}

// Entry i is (2i + 1) * p: p, 3p, 5p and so on, each made from the one before by adding 2p.
void computeOddMultiples(StoredPoint* out, const JacobianPoint& p)
{
    std::vector<JacobianPoint> multiples(GENERATOR_MULTIPLES);
    JacobianPoint twice;
    twice.setDouble(p);
    multiples[0] = p;
    for (size_t i = 1; i < multiples.size(); ++i)
        multiples[i].setSumVar(multiples[i - 1], twice);
    store(out, multiples.data(), GENERATOR_MULTIPLES);
}

void appendPoints(std::string& text, const StoredPoint* points, int count, const char* indent)
{
    // The longest text, with an indent of 8, is 91 characters for x and 92 for y, 183 in all, so
    // it fits without being cut.
    char line[256];
    for (int i = 0; i < count; ++i) {
        const StoredPoint& p = points[i];
        std::snprintf(line, sizeof line,
            "%s{{0x%016llx, 0x%016llx, 0x%016llx, 0x%016llx},\n"
            "%s {0x%016llx, 0x%016llx, 0x%016llx, 0x%016llx}},\n",
            indent, (unsigned long long)p.x[0], (unsigned long long)p.x[1], (unsigned long long)p.x[2],
            (unsigned long long)p.x[3], indent, (unsigned long long)p.y[0], (unsigned long long)p.y[1],
            (unsigned long long)p.y[2], (unsigned long long)p.y[3]);
        text += line;
    }
}

} // namespace

void computePointTables(PointTables& tables)
{
    computeComb(tables.comb);
    JacobianPoint p;
    p.setAffine(AffinePoint::generator());
    computeOddMultiples(tables.generator, p);
    // p is still G here, so 128 doublings make it 2^128 * G.
    for (int i = 0; i < 128; ++i)
        p.setDouble(p);
    computeOddMultiples(tables.generator128, p);
}

std::string pointTablesSource(const PointTables& tables)
{
    std::string text = "// Written by crypto_tablegen (tablegen/WriteTables.cpp) from the group law;\n"
                       "// the tests recompute every entry.\n"
                       "// clang-format off\n"
                       "#include \"Crypto/PrecomputedPoints.h\"\n\n"
                       "namespace ecc {\n\n"
                       "alignas(64) const StoredPoint combTable[COMB_BLOCKS][COMB_ENTRIES] = {\n";
    for (const auto& block : tables.comb) {
        text += "    {\n";
        appendPoints(text, block, COMB_ENTRIES, "        ");
        text += "    },\n";
    }
    text += "};\n\nalignas(64) const StoredPoint generatorMultiples[GENERATOR_MULTIPLES] = {\n";
    appendPoints(text, tables.generator, GENERATOR_MULTIPLES, "    ");
    text += "};\n\nalignas(64) const StoredPoint generator128Multiples[GENERATOR_MULTIPLES] = {\n";
    appendPoints(text, tables.generator128, GENERATOR_MULTIPLES, "    ");
    text += "};\n\n} // namespace ecc\n";
    return text;
}

} // namespace ecc
