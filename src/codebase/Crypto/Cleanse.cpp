#include "Crypto/Cleanse.h"

#include <cstring>

void memory_cleanse(void* data, size_t size)
{
    std::memset(data, 0, size);
    // The barrier tells the compiler that the zeroed memory may be read by
    // code it cannot see, so the memset is not removed as a store to memory
    // that dies right after.
    __asm__ __volatile__("" : : "r"(data) : "memory");
}
