/*
 * Decides once per process which processor extensions may be used and names the resulting paths as
 * text. The environment override is looked at first and skips detection altogether; both results
 * live in function-local statics, so later changes to the environment have no effect.
 */
#include "Crypto/CpuFeatures.h"

#include <cstdlib>
#include <cstring>
#include <string>

#if defined(__x86_64__)
#include <cpuid.h>
#endif

namespace {

bool forcedPortable()
{
    const char* forced = std::getenv("FERROWICK_CPU");
    return forced && std::strcmp(forced, "portable") == 0;
}

#if defined(__x86_64__)
bool bit(unsigned reg, int n)
{
    return (reg >> n) & 1;
}

// AVX2 needs the operating system to save the upper halves of the YMM
// registers on a context switch, which XCR0 bits 1 and 2 tell.
bool ymmSaved(unsigned ecx1)
{
    // Without this bit (OSXSAVE) the xgetbv below would raise an invalid-opcode fault.
    if (!bit(ecx1, 27))
        return false;
    unsigned eax, edx;
    __asm__("xgetbv" : "=a"(eax), "=d"(edx) : "c"(0));
    // Both bits must be set: 7 & 6 is 6 and passes, while 3 & 6 is 2 and fails.
    return (eax & 6) == 6;
}

CpuFeatures detect()
{
    CpuFeatures f;
    unsigned eax, ebx, ecx1, edx, ebx7, ecx7;
    // A processor lacking either leaf keeps every flag false. The second call overwrites eax and
    // edx, so the bits needed later sit in ecx1, ebx7 and ecx7.
    if (!__get_cpuid(1, &eax, &ebx, &ecx1, &edx) || !__get_cpuid_count(7, 0, &eax, &ebx7, &ecx7, &edx))
        return f;
    const bool sse41 = bit(ecx1, 19);
    f.sha = sse41 && bit(ebx7, 29);
    f.aes = sse41 && bit(ecx1, 25);
    f.avx2 = bit(ecx1, 28) && ymmSaved(ecx1) && bit(ebx7, 5) && bit(ebx7, 3) && bit(ebx7, 8);
    f.vaes = f.aes && f.avx2 && bit(ecx7, 9);
    return f;
}
#else
CpuFeatures detect()
{
    return {};
}
#endif

std::string pathName(const CpuFeatures& f)
{
    std::string name;
    if (f.sha)
        name += " sha256:sha-ni";
    if (f.avx2)
        name += " sha512:avx2";
    if (f.aes)
        name += " aes:aes-ni";
    if (f.vaes)
        name += " aes-cbc-decrypt:vaes";
    // Each name was added with a space in front; substr(1) drops the first one.
    return name.empty() ? "portable" : name.substr(1);
}

} // namespace

const CpuFeatures& cpuFeatures()
{
    static const CpuFeatures features = forcedPortable() ? CpuFeatures {} : detect();
    return features;
}

const char* crypto_active_path()
{
    static const std::string name = pathName(cpuFeatures());
    return name.c_str();
}
