#pragma once

#include <cstddef>
#include <cstdint>

// The SHA-512 compression function with the message schedule on AVX2 and
// the rounds on BMI2; call it only when cpuFeatures().avx2 holds.
void sha512CompressAvx2(uint64_t state[8], const uint8_t* blocks, size_t count);
