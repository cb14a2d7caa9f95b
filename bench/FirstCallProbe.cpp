// One call in a fresh process, timed from inside it, so that nothing but
// process start-up has run before it:
//
//   first_call_probe public_key KEY
//   first_call_probe check_signature PUBLIC_KEY DIGEST SIGNATURE
//
// Arguments in hex; prints the call's time in nanoseconds, and exits 1 when
// the call failed.
#include "Crypto/uECC.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

std::vector<uint8_t> fromHex(const char* hex)
{
    std::vector<uint8_t> bytes;
    for (unsigned byte = 0; std::sscanf(hex, "%2x", &byte) == 1; hex += 2)
        bytes.push_back(uint8_t(byte));
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    const bool check = argc == 5 && std::strcmp(argv[1], "check_signature") == 0;
    const bool publicKey = argc == 3 && std::strcmp(argv[1], "public_key") == 0;
    if (!check && !publicKey)
        return 2;
    std::vector<uint8_t> a = fromHex(argv[2]);
    std::vector<uint8_t> b = check ? fromHex(argv[3]) : std::vector<uint8_t>(64);
    std::vector<uint8_t> c = check ? fromHex(argv[4]) : std::vector<uint8_t>();
    if (a.size() != (check ? 64u : 32u) || (check && (b.size() != 32 || c.size() != 64)))
        return 2;

    const auto start = std::chrono::steady_clock::now();
    const int result =
        check ? checkSignature(a.data(), b.data(), c.data()) : uECC_compute_public_key(a.data(), b.data());
    const auto end = std::chrono::steady_clock::now();
    std::printf("%lld\n", (long long)std::chrono::duration_cast<std::chrono::nanoseconds>(end - start).count());
    return (check ? result >= 0 : result == 1) ? 0 : 1;
}
