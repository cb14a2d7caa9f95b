#pragma once

#include <cstddef>
#include <cstdint>

// The SHA-256 compression function on the SHA extensions; call it only when
// cpuFeatures().sha holds.
void sha256CompressNi(uint32_t state[8], const uint8_t* blocks, size_t count);
