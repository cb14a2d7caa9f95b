#pragma once

#include <cstddef>
#include <cstdint>

// The code that deriving a public key runs, gathered into one section of the
// program, whose pages GeneratorMultiply.cpp maps while the program loads, as
// it does the tables' (see touchPages). Left among the rest of the program's
// code, it spreads over pages that nothing else has touched, and a process's
// first key derivation takes the page faults on them.
#define ECC_HOT_CODE __attribute__((section("ecc_hot_code")))

// The linker marks where the section begins and ends.
extern "C" const char __start_ecc_hot_code[];
extern "C" const char __stop_ecc_hot_code[];

inline size_t hotCodeSize()
{
    return size_t(reinterpret_cast<uintptr_t>(__stop_ecc_hot_code) - reinterpret_cast<uintptr_t>(__start_ecc_hot_code));
}
