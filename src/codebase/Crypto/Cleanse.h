#pragma once

#include <cstddef>
#include <cstring>

// Overwrites size bytes at data with zeros in a way the compiler may not
// drop as a dead store, for secrets whose memory is about to be released or
// reused: keys, nonces, blinding factors, password digests, plaintexts.
//
// Inline, so that the clears of fixed-size values, several to a point
// addition, become a few stores instead of calls into the C library; the
// first of those calls would also have the dynamic linker look memset up
// in the middle of a process's first multiplication.
inline void memory_cleanse(void* data, size_t size)
{
    std::memset(data, 0, size);
    // The barrier tells the compiler that the zeroed memory may be read by
    // code it cannot see, so the memset is not removed as a store to memory
    // that dies right after.
    __asm__ __volatile__("" : : "r"(data) : "memory");
}
