/*
 * Draws all random inputs from one generator, so each value depends on the draws made before it,
 * and adding or reordering calls changes the inputs that follow.
 */
#include "BenchPool.h"

std::mt19937_64& benchRandom()
{
    static std::mt19937_64 random(0x46657272'6f776963ULL);
    return random;
}

std::vector<uint8_t> randomBytes(size_t size)
{
    std::vector<uint8_t> bytes(size);
    for (uint8_t& byte : bytes)
        byte = uint8_t(benchRandom()());
    return bytes;
}

std::string randomName()
{
    // The dot at index 0 is never drawn: the array is 33 bytes with its closing zero, so the index
    // is 1 plus 0 to 30.
    static const char letters[] = ".12345abcdefghijklmnopqrstuvwxyz";
    const size_t length = 1 + benchRandom()() % 12;
    std::string name;
    for (size_t i = 0; i < length; ++i)
        name.push_back(letters[1 + benchRandom()() % (sizeof letters - 2)]);
    return name;
}
