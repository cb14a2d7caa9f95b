#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

// Random inputs for the benchmarks. Both sides of a pair take the same pool
// in the same order, so they hash the same messages, sign with the same keys
// and digests and meet the same retry counts. The seed is fixed, so that two
// runs measure the same inputs.
std::mt19937_64& benchRandom();

std::vector<uint8_t> randomBytes(size_t size);

// An account name of 1 to 12 characters from a to z and 1 to 5.
std::string randomName();

// Steps through a pool of the given size, wrapping around.
class PoolCursor {
public:
    explicit PoolCursor(size_t size)
        : size(size)
    {
    }
    size_t next()
    {
        const size_t current = index;
        index = index + 1 == size ? 0 : index + 1;
        return current;
    }

private:
    size_t size;
    size_t index = 0;
};
