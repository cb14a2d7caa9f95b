/*
 * Computes RIPEMD-160 digests. ripemd160 feeds the message to compress in 64-byte blocks, then
 * pads what remains into one or two more, and the five words of h carry the state from block to
 * block. Inside compress two independent lines of 80 steps start from the same state, read the
 * same sixteen words in different orders, and are added together into the state at the end. Words
 * are little-endian on the way in and out.
 */
#include "Crypto/Ripemd160.h"

#include "Crypto/Cleanse.h"
#include "Crypto/Util.h"

#include <cstring>

namespace {

using ecc::loadLe32;
using ecc::storeLe32;

// n must lie between 1 and 31: at 0 the right shift would be by 32, which is undefined for a
// 32-bit value. The steps below use 5 to 15. For example, rotl(0x80000001, 1) is 3.
inline uint32_t rotl(uint32_t x, int n)
{
    return (x << n) | (x >> (32 - n));
}

// The five functions work on each bit position separately. This one gives the parity of the three
// bits.
inline uint32_t f1(uint32_t x, uint32_t y, uint32_t z)
{
    return x ^ y ^ z;
}
// Picks by x: the bit of y where x is 1, that of z where x is 0, without a branch. With x = 1100,
// y = 1010 and z = 0110 the result is 1010.
inline uint32_t f2(uint32_t x, uint32_t y, uint32_t z)
{
    return z ^ (x & (y ^ z));
}
// Gives z where x is 0 and y is 1, and z inverted everywhere else.
inline uint32_t f3(uint32_t x, uint32_t y, uint32_t z)
{
    return (x | ~y) ^ z;
}
// Picks as f2 does, but by z: the bit of x where z is 1, that of y where z is 0. With x = 1100, y
// = 1010 and z = 0110 the result is 1100.
inline uint32_t f4(uint32_t x, uint32_t y, uint32_t z)
{
    return y ^ (z & (x ^ y));
}
// The pattern of f3 with the roles moved round: x where y is 0 and z is 1, and x inverted
// everywhere else.
inline uint32_t f5(uint32_t x, uint32_t y, uint32_t z)
{
    return x ^ (y | ~z);
}

// One step of either line. The new value lands in a and c is rotated; the
// caller then rotates the roles (e, a, b, c, d) for the next step, so no
// values are moved between variables.
#define RMD_STEP(f, a, b, c, d, e, xj, k, s)                                                                           \
    do {                                                                                                               \
        a = rotl(a + f(b, c, d) + (xj) + (k), s) + e;                                                                  \
        c = rotl(c, 10);                                                                                               \
    } while (0)

// Mixes one 64-byte block into the five words of h, which are both input and output. Blocks must
// come in message order, as each starts from the state the last one left. All additions wrap
// modulo 2^32, as the algorithm requires.
void compress(uint32_t* h, const uint8_t* block)
{
    uint32_t x[16];
    for (int j = 0; j < 16; ++j)
        x[j] = loadLe32(block + 4 * j);

    uint32_t la = h[0], lb = h[1], lc = h[2], ld = h[3], le = h[4];
    // The right line begins as a copy of the left. From here to the final additions the two share
    // nothing but x, so a left step and its right neighbour could trade places, while the order
    // within a line is fixed.
    uint32_t ra = la, rb = lb, rc = lc, rd = ld, re = le;

    // Round 1: left line f1, right line f5
    RMD_STEP(f1, la, lb, lc, ld, le, x[0], 0x00000000, 11);
    // The left line takes the words of round 1 in order; the right line starts at word 5 and goes
    // on by 9 modulo 16: 5, 14, 7, 0, 9 and so on. Each round of each line reads all sixteen words
    // once.
    RMD_STEP(f5, ra, rb, rc, rd, re, x[5], 0x50a28be6, 8);
    // The roles have moved by one: the word just computed, la, now stands second, and le is the
    // one to be replaced. An argument list out of this sequence would still compile but change the
    // digest.
    RMD_STEP(f1, le, la, lb, lc, ld, x[1], 0x00000000, 14);
    RMD_STEP(f5, re, ra, rb, rc, rd, x[14], 0x50a28be6, 9);
    RMD_STEP(f1, ld, le, la, lb, lc, x[2], 0x00000000, 15);
    RMD_STEP(f5, rd, re, ra, rb, rc, x[7], 0x50a28be6, 9);
    RMD_STEP(f1, lc, ld, le, la, lb, x[3], 0x00000000, 12);
    RMD_STEP(f5, rc, rd, re, ra, rb, x[0], 0x50a28be6, 11);
    RMD_STEP(f1, lb, lc, ld, le, la, x[4], 0x00000000, 5);
    RMD_STEP(f5, rb, rc, rd, re, ra, x[9], 0x50a28be6, 13);
    RMD_STEP(f1, la, lb, lc, ld, le, x[5], 0x00000000, 8);
    RMD_STEP(f5, ra, rb, rc, rd, re, x[2], 0x50a28be6, 15);
    RMD_STEP(f1, le, la, lb, lc, ld, x[6], 0x00000000, 7);
    RMD_STEP(f5, re, ra, rb, rc, rd, x[11], 0x50a28be6, 15);
    RMD_STEP(f1, ld, le, la, lb, lc, x[7], 0x00000000, 9);
    RMD_STEP(f5, rd, re, ra, rb, rc, x[4], 0x50a28be6, 5);
    RMD_STEP(f1, lc, ld, le, la, lb, x[8], 0x00000000, 11);
    RMD_STEP(f5, rc, rd, re, ra, rb, x[13], 0x50a28be6, 7);
    RMD_STEP(f1, lb, lc, ld, le, la, x[9], 0x00000000, 13);
    RMD_STEP(f5, rb, rc, rd, re, ra, x[6], 0x50a28be6, 7);
    RMD_STEP(f1, la, lb, lc, ld, le, x[10], 0x00000000, 14);
    RMD_STEP(f5, ra, rb, rc, rd, re, x[15], 0x50a28be6, 8);
    RMD_STEP(f1, le, la, lb, lc, ld, x[11], 0x00000000, 15);
    RMD_STEP(f5, re, ra, rb, rc, rd, x[8], 0x50a28be6, 11);
    RMD_STEP(f1, ld, le, la, lb, lc, x[12], 0x00000000, 6);
    RMD_STEP(f5, rd, re, ra, rb, rc, x[1], 0x50a28be6, 14);
    RMD_STEP(f1, lc, ld, le, la, lb, x[13], 0x00000000, 7);
    RMD_STEP(f5, rc, rd, re, ra, rb, x[10], 0x50a28be6, 14);
    RMD_STEP(f1, lb, lc, ld, le, la, x[14], 0x00000000, 9);
    RMD_STEP(f5, rb, rc, rd, re, ra, x[3], 0x50a28be6, 12);
    RMD_STEP(f1, la, lb, lc, ld, le, x[15], 0x00000000, 8);
    RMD_STEP(f5, ra, rb, rc, rd, re, x[12], 0x50a28be6, 6);
    // Round 2: left line f2, right line f4
    RMD_STEP(f2, le, la, lb, lc, ld, x[7], 0x5a827999, 7);
    // From round to round both lines send their word indices through one permutation. It takes 0,
    // 1, 2 to 7, 4, 13, which is how the left line opens this round, and 5, 14, 7 to 6, 11, 3,
    // which is how the right one does.
    RMD_STEP(f4, re, ra, rb, rc, rd, x[6], 0x5c4dd124, 9);
    RMD_STEP(f2, ld, le, la, lb, lc, x[4], 0x5a827999, 6);
    RMD_STEP(f4, rd, re, ra, rb, rc, x[11], 0x5c4dd124, 13);
    RMD_STEP(f2, lc, ld, le, la, lb, x[13], 0x5a827999, 8);
    RMD_STEP(f4, rc, rd, re, ra, rb, x[3], 0x5c4dd124, 15);
    RMD_STEP(f2, lb, lc, ld, le, la, x[1], 0x5a827999, 13);
    RMD_STEP(f4, rb, rc, rd, re, ra, x[7], 0x5c4dd124, 7);
    RMD_STEP(f2, la, lb, lc, ld, le, x[10], 0x5a827999, 11);
    RMD_STEP(f4, ra, rb, rc, rd, re, x[0], 0x5c4dd124, 12);
    RMD_STEP(f2, le, la, lb, lc, ld, x[6], 0x5a827999, 9);
    RMD_STEP(f4, re, ra, rb, rc, rd, x[13], 0x5c4dd124, 8);
    RMD_STEP(f2, ld, le, la, lb, lc, x[15], 0x5a827999, 7);
    RMD_STEP(f4, rd, re, ra, rb, rc, x[5], 0x5c4dd124, 9);
    RMD_STEP(f2, lc, ld, le, la, lb, x[3], 0x5a827999, 15);
    RMD_STEP(f4, rc, rd, re, ra, rb, x[10], 0x5c4dd124, 11);
    RMD_STEP(f2, lb, lc, ld, le, la, x[12], 0x5a827999, 7);
    RMD_STEP(f4, rb, rc, rd, re, ra, x[14], 0x5c4dd124, 7);
    RMD_STEP(f2, la, lb, lc, ld, le, x[0], 0x5a827999, 12);
    RMD_STEP(f4, ra, rb, rc, rd, re, x[15], 0x5c4dd124, 7);
    RMD_STEP(f2, le, la, lb, lc, ld, x[9], 0x5a827999, 15);
    RMD_STEP(f4, re, ra, rb, rc, rd, x[8], 0x5c4dd124, 12);
    RMD_STEP(f2, ld, le, la, lb, lc, x[5], 0x5a827999, 9);
    RMD_STEP(f4, rd, re, ra, rb, rc, x[12], 0x5c4dd124, 7);
    RMD_STEP(f2, lc, ld, le, la, lb, x[2], 0x5a827999, 11);
    RMD_STEP(f4, rc, rd, re, ra, rb, x[4], 0x5c4dd124, 6);
    RMD_STEP(f2, lb, lc, ld, le, la, x[14], 0x5a827999, 7);
    RMD_STEP(f4, rb, rc, rd, re, ra, x[9], 0x5c4dd124, 15);
    RMD_STEP(f2, la, lb, lc, ld, le, x[11], 0x5a827999, 13);
    RMD_STEP(f4, ra, rb, rc, rd, re, x[1], 0x5c4dd124, 13);
    RMD_STEP(f2, le, la, lb, lc, ld, x[8], 0x5a827999, 12);
    RMD_STEP(f4, re, ra, rb, rc, rd, x[2], 0x5c4dd124, 11);
    // Round 3: left line f3, right line f3
    RMD_STEP(f3, ld, le, la, lb, lc, x[3], 0x6ed9eba1, 11);
    // In this middle round both lines use f3, so only the words, the constant and the rotations
    // tell them apart.
    RMD_STEP(f3, rd, re, ra, rb, rc, x[15], 0x6d703ef3, 9);
    RMD_STEP(f3, lc, ld, le, la, lb, x[10], 0x6ed9eba1, 13);
    RMD_STEP(f3, rc, rd, re, ra, rb, x[5], 0x6d703ef3, 7);
    RMD_STEP(f3, lb, lc, ld, le, la, x[14], 0x6ed9eba1, 6);
    RMD_STEP(f3, rb, rc, rd, re, ra, x[1], 0x6d703ef3, 15);
    RMD_STEP(f3, la, lb, lc, ld, le, x[4], 0x6ed9eba1, 7);
    RMD_STEP(f3, ra, rb, rc, rd, re, x[3], 0x6d703ef3, 11);
    RMD_STEP(f3, le, la, lb, lc, ld, x[9], 0x6ed9eba1, 14);
    RMD_STEP(f3, re, ra, rb, rc, rd, x[7], 0x6d703ef3, 8);
    RMD_STEP(f3, ld, le, la, lb, lc, x[15], 0x6ed9eba1, 9);
    RMD_STEP(f3, rd, re, ra, rb, rc, x[14], 0x6d703ef3, 6);
    RMD_STEP(f3, lc, ld, le, la, lb, x[8], 0x6ed9eba1, 13);
    RMD_STEP(f3, rc, rd, re, ra, rb, x[6], 0x6d703ef3, 6);
    RMD_STEP(f3, lb, lc, ld, le, la, x[1], 0x6ed9eba1, 15);
    RMD_STEP(f3, rb, rc, rd, re, ra, x[9], 0x6d703ef3, 14);
    RMD_STEP(f3, la, lb, lc, ld, le, x[2], 0x6ed9eba1, 14);
    RMD_STEP(f3, ra, rb, rc, rd, re, x[11], 0x6d703ef3, 12);
    RMD_STEP(f3, le, la, lb, lc, ld, x[7], 0x6ed9eba1, 8);
    RMD_STEP(f3, re, ra, rb, rc, rd, x[8], 0x6d703ef3, 13);
    RMD_STEP(f3, ld, le, la, lb, lc, x[0], 0x6ed9eba1, 13);
    RMD_STEP(f3, rd, re, ra, rb, rc, x[12], 0x6d703ef3, 5);
    RMD_STEP(f3, lc, ld, le, la, lb, x[6], 0x6ed9eba1, 6);
    RMD_STEP(f3, rc, rd, re, ra, rb, x[2], 0x6d703ef3, 14);
    RMD_STEP(f3, lb, lc, ld, le, la, x[13], 0x6ed9eba1, 5);
    RMD_STEP(f3, rb, rc, rd, re, ra, x[10], 0x6d703ef3, 13);
    RMD_STEP(f3, la, lb, lc, ld, le, x[11], 0x6ed9eba1, 12);
    RMD_STEP(f3, ra, rb, rc, rd, re, x[0], 0x6d703ef3, 13);
    RMD_STEP(f3, le, la, lb, lc, ld, x[5], 0x6ed9eba1, 7);
    RMD_STEP(f3, re, ra, rb, rc, rd, x[4], 0x6d703ef3, 7);
    RMD_STEP(f3, ld, le, la, lb, lc, x[12], 0x6ed9eba1, 5);
    RMD_STEP(f3, rd, re, ra, rb, rc, x[13], 0x6d703ef3, 5);
    // Round 4: left line f4, right line f2
    RMD_STEP(f4, lc, ld, le, la, lb, x[1], 0x8f1bbcdc, 11);
    // The right line runs through the functions backwards, f5 to f1, while the left runs from f1
    // to f5; hence f4 and f2 have traded sides since round 2.
    RMD_STEP(f2, rc, rd, re, ra, rb, x[8], 0x7a6d76e9, 15);
    RMD_STEP(f4, lb, lc, ld, le, la, x[9], 0x8f1bbcdc, 12);
    RMD_STEP(f2, rb, rc, rd, re, ra, x[6], 0x7a6d76e9, 5);
    RMD_STEP(f4, la, lb, lc, ld, le, x[11], 0x8f1bbcdc, 14);
    RMD_STEP(f2, ra, rb, rc, rd, re, x[4], 0x7a6d76e9, 8);
    RMD_STEP(f4, le, la, lb, lc, ld, x[10], 0x8f1bbcdc, 15);
    RMD_STEP(f2, re, ra, rb, rc, rd, x[1], 0x7a6d76e9, 11);
    RMD_STEP(f4, ld, le, la, lb, lc, x[0], 0x8f1bbcdc, 14);
    RMD_STEP(f2, rd, re, ra, rb, rc, x[3], 0x7a6d76e9, 14);
    RMD_STEP(f4, lc, ld, le, la, lb, x[8], 0x8f1bbcdc, 15);
    RMD_STEP(f2, rc, rd, re, ra, rb, x[11], 0x7a6d76e9, 14);
    RMD_STEP(f4, lb, lc, ld, le, la, x[12], 0x8f1bbcdc, 9);
    RMD_STEP(f2, rb, rc, rd, re, ra, x[15], 0x7a6d76e9, 6);
    RMD_STEP(f4, la, lb, lc, ld, le, x[4], 0x8f1bbcdc, 8);
    RMD_STEP(f2, ra, rb, rc, rd, re, x[0], 0x7a6d76e9, 14);
    RMD_STEP(f4, le, la, lb, lc, ld, x[13], 0x8f1bbcdc, 9);
    RMD_STEP(f2, re, ra, rb, rc, rd, x[5], 0x7a6d76e9, 6);
    RMD_STEP(f4, ld, le, la, lb, lc, x[3], 0x8f1bbcdc, 14);
    RMD_STEP(f2, rd, re, ra, rb, rc, x[12], 0x7a6d76e9, 9);
    RMD_STEP(f4, lc, ld, le, la, lb, x[7], 0x8f1bbcdc, 5);
    RMD_STEP(f2, rc, rd, re, ra, rb, x[2], 0x7a6d76e9, 12);
    RMD_STEP(f4, lb, lc, ld, le, la, x[15], 0x8f1bbcdc, 6);
    RMD_STEP(f2, rb, rc, rd, re, ra, x[13], 0x7a6d76e9, 9);
    RMD_STEP(f4, la, lb, lc, ld, le, x[14], 0x8f1bbcdc, 8);
    RMD_STEP(f2, ra, rb, rc, rd, re, x[9], 0x7a6d76e9, 12);
    RMD_STEP(f4, le, la, lb, lc, ld, x[5], 0x8f1bbcdc, 6);
    RMD_STEP(f2, re, ra, rb, rc, rd, x[7], 0x7a6d76e9, 5);
    RMD_STEP(f4, ld, le, la, lb, lc, x[6], 0x8f1bbcdc, 5);
    RMD_STEP(f2, rd, re, ra, rb, rc, x[10], 0x7a6d76e9, 15);
    RMD_STEP(f4, lc, ld, le, la, lb, x[2], 0x8f1bbcdc, 12);
    RMD_STEP(f2, rc, rd, re, ra, rb, x[14], 0x7a6d76e9, 8);
    // Round 5: left line f5, right line f1
    RMD_STEP(f5, lb, lc, ld, le, la, x[4], 0xa953fd4e, 9);
    // The right line ends with f1 and a zero constant, as the left line began.
    RMD_STEP(f1, rb, rc, rd, re, ra, x[12], 0x00000000, 8);
    RMD_STEP(f5, la, lb, lc, ld, le, x[0], 0xa953fd4e, 15);
    RMD_STEP(f1, ra, rb, rc, rd, re, x[15], 0x00000000, 5);
    RMD_STEP(f5, le, la, lb, lc, ld, x[5], 0xa953fd4e, 5);
    RMD_STEP(f1, re, ra, rb, rc, rd, x[10], 0x00000000, 12);
    RMD_STEP(f5, ld, le, la, lb, lc, x[9], 0xa953fd4e, 11);
    RMD_STEP(f1, rd, re, ra, rb, rc, x[4], 0x00000000, 9);
    RMD_STEP(f5, lc, ld, le, la, lb, x[7], 0xa953fd4e, 6);
    RMD_STEP(f1, rc, rd, re, ra, rb, x[1], 0x00000000, 12);
    RMD_STEP(f5, lb, lc, ld, le, la, x[12], 0xa953fd4e, 8);
    RMD_STEP(f1, rb, rc, rd, re, ra, x[5], 0x00000000, 5);
    RMD_STEP(f5, la, lb, lc, ld, le, x[2], 0xa953fd4e, 13);
    RMD_STEP(f1, ra, rb, rc, rd, re, x[8], 0x00000000, 14);
    RMD_STEP(f5, le, la, lb, lc, ld, x[10], 0xa953fd4e, 12);
    RMD_STEP(f1, re, ra, rb, rc, rd, x[7], 0x00000000, 6);
    RMD_STEP(f5, ld, le, la, lb, lc, x[14], 0xa953fd4e, 5);
    RMD_STEP(f1, rd, re, ra, rb, rc, x[6], 0x00000000, 8);
    RMD_STEP(f5, lc, ld, le, la, lb, x[1], 0xa953fd4e, 12);
    RMD_STEP(f1, rc, rd, re, ra, rb, x[2], 0x00000000, 13);
    RMD_STEP(f5, lb, lc, ld, le, la, x[3], 0xa953fd4e, 13);
    RMD_STEP(f1, rb, rc, rd, re, ra, x[13], 0x00000000, 6);
    RMD_STEP(f5, la, lb, lc, ld, le, x[8], 0xa953fd4e, 14);
    RMD_STEP(f1, ra, rb, rc, rd, re, x[14], 0x00000000, 5);
    RMD_STEP(f5, le, la, lb, lc, ld, x[11], 0xa953fd4e, 11);
    RMD_STEP(f1, re, ra, rb, rc, rd, x[0], 0x00000000, 15);
    RMD_STEP(f5, ld, le, la, lb, lc, x[6], 0xa953fd4e, 8);
    RMD_STEP(f1, rd, re, ra, rb, rc, x[3], 0x00000000, 13);
    RMD_STEP(f5, lc, ld, le, la, lb, x[15], 0xa953fd4e, 5);
    RMD_STEP(f1, rc, rd, re, ra, rb, x[9], 0x00000000, 11);
    RMD_STEP(f5, lb, lc, ld, le, la, x[13], 0xa953fd4e, 6);
    RMD_STEP(f1, rb, rc, rd, re, ra, x[11], 0x00000000, 11);

    // 80 steps are a multiple of five, so every variable is back in its first role here. Each new
    // word adds an old state word, a left one and a right one, each taken one place further on:
    // h[0] becomes h[1] + lc + rd. It waits in t because h[4] still needs the old h[0].
    uint32_t t = h[1] + lc + rd;
    h[1] = h[2] + ld + re;
    h[2] = h[3] + le + ra;
    h[3] = h[4] + la + rb;
    h[4] = h[0] + lb + rc;
    h[0] = t;
}

#undef RMD_STEP

} // namespace

// Writes 20 bytes to digest. The length is in bytes, and a length of 0 is valid: the one block
// compressed is then padding alone.
void ripemd160(const void* message, uint32_t length, unsigned char digest[20])
{
    uint32_t h[5] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0};
    const uint8_t* in = static_cast<const uint8_t*>(message);
    // After the loop left is 0 to 63 and in points at the bytes not yet compressed. A message of
    // exactly 64 bytes leaves 0, and a block of padding still follows.
    uint32_t left = length;
    for (; left >= 64; left -= 64, in += 64)
        compress(h, in);

    // The padding and the 64-bit bit count need a second block when 56 or
    // more bytes remain.
    uint8_t tail[128] = {};
    // memcpy must not be given a null pointer even for zero bytes, so an empty rest skips it.
    if (left)
        std::memcpy(tail, in, left);
    // The marker byte follows the message directly; the zeros after it come from the initializer
    // of tail.
    tail[left] = 0x80;
    // The marker takes 1 byte and the bit count 8, so 55 remaining bytes just fill one block (55 +
    // 1 + 8 = 64), while 56 need a second.
    size_t tailSize = left < 56 ? 64 : 128;
    // Widened before the multiplication, as the bit count of 2^29 bytes or more does not fit 32
    // bits.
    uint64_t bits = uint64_t(length) * 8;
    // The count fills the last 8 bytes of the final block, low word first. For 55 bytes it is 440,
    // stored at offset 56.
    storeLe32(tail + tailSize - 8, uint32_t(bits));
    storeLe32(tail + tailSize - 4, uint32_t(bits >> 32));
    compress(h, tail);
    if (tailSize == 128)
        compress(h, tail + 64);

    // The digest is the state itself, five words of four bytes each.
    for (int i = 0; i < 5; ++i)
        storeLe32(digest + 4 * i, h[i]);
    // The message may be a secret key with its suffix.
    memory_cleanse(tail, sizeof tail);
}

// The result points to a static buffer that each call overwrites: copy the digest before calling
// again, and do not free it.
const unsigned char* RMD(const void* message, uint32_t length)
{
    static unsigned char digest[20];
    ripemd160(message, length, digest);
    return digest;
}
