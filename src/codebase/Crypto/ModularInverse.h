#pragma once

#include <cstdint>

namespace ecc {

// An odd modulus below 2^256 in the form the inversion works on.
struct Modulus {
    int64_t limbs[5]; // 62-bit limbs, least significant first
    uint64_t inverse62; // modulus^-1 modulo 2^62
};

extern const Modulus FIELD_PRIME; // p
extern const Modulus GROUP_ORDER; // n

// out = x^-1 modulo m (0 for 0) for x below m, four 64-bit words least
// significant first. Constant time: Bernstein and Yang's divsteps with
// delta starting at 1/2, ten fixed batches of 62 steps (590 suffice for
// 256-bit numbers), every decision made by masks.
void inverseModulo(uint64_t out[4], const uint64_t x[4], const Modulus& m);
// The same in variable time, for public numbers only.
void inverseModuloVar(uint64_t out[4], const uint64_t x[4], const Modulus& m);

} // namespace ecc
