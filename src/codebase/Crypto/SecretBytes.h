#pragma once

#include "Crypto/Cleanse.h"

#include <cstddef>
#include <new>
#include <vector>

// An allocator whose blocks are cleansed before they go back to the heap, so
// a vector that holds a secret leaves none of it behind when it is
// destroyed, when it grows into a new block, or when another vector is
// assigned over it. A moved-from vector hands its block on and keeps none.
// Bytes dropped by shrinking stay in the block until it is released.
template<typename T> struct CleansingAllocator {
    using value_type = T;

    CleansingAllocator() = default;
    template<typename U> CleansingAllocator(const CleansingAllocator<U>&) { }

    T* allocate(size_t count) { return static_cast<T*>(::operator new(count * sizeof(T))); }
    void deallocate(T* block, size_t count)
    {
        memory_cleanse(block, count * sizeof(T));
        ::operator delete(block);
    }

    template<typename U> bool operator==(const CleansingAllocator<U>&) const { return true; }
    template<typename U> bool operator!=(const CleansingAllocator<U>&) const { return false; }
};

// Private keys and other secret bytes.
using SecretBytes = std::vector<unsigned char, CleansingAllocator<unsigned char>>;
// Secret texts: the decrypted wallet container.
using SecretText = std::vector<char, CleansingAllocator<char>>;
