#pragma once

#include <cstddef>
#include <cstdint>

namespace ecc {

// Multiples of the generator that the multiplications read, computed ahead
// of time so that no first call pays for building them. They live in
// PrecomputedPoints.cpp, which tablegen/ writes and the tests recompute.

// An affine point as two numbers below p, four 64-bit words each, least
// significant first.
struct StoredPoint {
    uint64_t x[4], y[4];
};

// The signed-digit comb of multiplyGenerator: the 264 digit positions
// i = (TEETH * block + tooth) * SPACING + offset.
constexpr int COMB_BLOCKS = 11;
constexpr int COMB_TEETH = 6;
constexpr int COMB_SPACING = 4;
constexpr int COMB_ENTRIES = 1 << (COMB_TEETH - 1);

// combTable[block][j] = sum over the teeth t of s_t 2^((TEETH block + t) SPACING) G,
// where s_t is +1 or -1 by bit t of j for t below TEETH - 1 and s = +1 for
// the last tooth; the digit patterns whose last tooth is -1 are the
// negations of these.
extern const StoredPoint combTable[COMB_BLOCKS][COMB_ENTRIES];

// The odd multiples G, 3G, ..., 2047G and the same of 2^128 G, for the
// width-12 NAF digits of multiplyVar.
constexpr int GENERATOR_WINDOW = 12;
constexpr int GENERATOR_MULTIPLES = 1 << (GENERATOR_WINDOW - 2);
extern const StoredPoint generatorMultiples[GENERATOR_MULTIPLES];
extern const StoredPoint generator128Multiples[GENERATOR_MULTIPLES];

// Reads a byte of every page of a table, or of the code in HotCode.h. The
// multiplications call it from static initializers, so that those pages are
// mapped while the program loads instead of by page faults inside the first
// multiplication.
inline bool touchPages(const void* table, size_t size)
{
    constexpr size_t PAGE = 4096;
    const volatile unsigned char* bytes = static_cast<const unsigned char*>(table);
    for (size_t offset = 0; offset < size; offset += PAGE)
        (void)bytes[offset];
    (void)bytes[size - 1];
    return true;
}

} // namespace ecc
