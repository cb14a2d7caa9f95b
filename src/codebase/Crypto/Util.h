#pragma once

#include <cstddef>
#include <cstdint>

// Byte order and branch-free selection, shared by the hashes, the block
// cipher and the curve arithmetic.

namespace ecc {

inline uint32_t loadBe32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

inline void storeBe32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

inline uint64_t loadBe64(const uint8_t* p)
{
    return uint64_t(loadBe32(p)) << 32 | loadBe32(p + 4);
}

inline void storeBe64(uint8_t* p, uint64_t v)
{
    storeBe32(p, uint32_t(v >> 32));
    storeBe32(p + 4, uint32_t(v));
}

inline uint32_t loadLe32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline void storeLe32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

// 32 big-endian bytes as four 64-bit words, least significant first, and back.
inline void loadBe256(uint64_t words[4], const uint8_t* bytes32)
{
    for (int i = 0; i < 4; ++i)
        words[i] = loadBe64(bytes32 + 8 * (3 - i));
}

inline void storeBe256(uint8_t* bytes32, const uint64_t words[4])
{
    for (int i = 0; i < 4; ++i)
        storeBe64(bytes32 + 8 * (3 - i), words[i]);
}

// Whether size bytes at a and b are equal, in a time that does not depend on
// where they differ.
inline bool equalConstantTime(const uint8_t* a, const uint8_t* b, size_t size)
{
    uint8_t difference = 0;
    for (size_t i = 0; i < size; ++i)
        difference |= a[i] ^ b[i];
    return difference == 0;
}

// a when flag is 1, b when flag is 0, without a branch.
inline uint64_t select64(uint64_t flag, uint64_t a, uint64_t b)
{
    const uint64_t mask = 0 - flag;
    return (a & mask) | (b & ~mask);
}

// r[i] = a[i] when flag is 1, left as it is when flag is 0, without a branch.
inline void cmov64(uint64_t* r, const uint64_t* a, int count, uint64_t flag)
{
    for (int i = 0; i < count; ++i)
        r[i] = select64(flag, a[i], r[i]);
}

} // namespace ecc
