// SHA-256, SHA-512 and RIPEMD-160 against OpenSSL's Init/Update/Final, and
// SHA-256 of a short message through both one-shot calls.
// scripts/bench runs this twice: with OpenSSL's CPU extensions turned off
// (OPENSSL_ia32cap), the like-for-like comparison with our portable code,
// and at full speed.
#include "BenchPool.h"
#include "Crypto/CpuFeatures.h"
#include "Crypto/Ripemd160.h"
#include "Crypto/Sha256.h"
#include "Crypto/Sha512.h"

#include <benchmark/benchmark.h>
#include <openssl/ripemd.h>
#include <openssl/sha.h>

#include <map>
#include <string>

namespace {

// From one short message, where padding weighs most, to 1 MiB, where it hardly counts. A 64-byte
// message already fills a SHA-256 block, so its padding costs a second one.
const int64_t SIZES[] = {64, 1024, 1 << 20};
constexpr size_t MESSAGES = 8;

// Fills the pool for a size on the first call and returns the same messages afterwards, so both
// sides of a pair hash the same data. References stay valid when other sizes are added, since a
// std::map does not move its elements.
const std::vector<std::vector<uint8_t>>& messages(size_t size)
{
    static std::map<size_t, std::vector<std::vector<uint8_t>>> bySize;
    std::vector<std::vector<uint8_t>>& pool = bySize[size];
    while (pool.size() < MESSAGES)
        pool.push_back(randomBytes(size));
    return pool;
}

// Times one digest function over the pool of the size given as the benchmark's argument. The pool
// is made before the loop, so drawing random bytes is not timed.
template<class Digest> void run(benchmark::State& state, Digest digest)
{
    const size_t size = size_t(state.range(0));
    const auto& pool = messages(size);
    PoolCursor cursor(pool.size());
    // Room for the longest digest, SHA-512. SHA-256 fills 32 bytes of it and RIPEMD-160 fills 20.
    uint8_t out[64];
    for (auto _ : state) {
        digest(pool[cursor.next()].data(), size, out);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}

// Ours through the incremental functions, as the digest classes use them.
void sha256Ours(const uint8_t* data, size_t size, uint8_t* out)
{
    sha256_context ctx;
    sha256_Init(&ctx);
    sha256_Update(&ctx, data, size);
    sha256_Final(&ctx, out);
}

void sha256OpenSsl(const uint8_t* data, size_t size, uint8_t* out)
{
    SHA256_CTX ctx;
    SHA256_Init(&ctx);
    SHA256_Update(&ctx, data, size);
    // OpenSSL's final call takes the output first, ours takes the context first.
    SHA256_Final(out, &ctx);
}

void sha256OneShotOurs(const uint8_t* data, size_t size, uint8_t* out)
{
    sha256_Raw(data, size, out);
}

void sha256OneShotOpenSsl(const uint8_t* data, size_t size, uint8_t* out)
{
    SHA256(data, size, out);
}

void sha512Ours(const uint8_t* data, size_t size, uint8_t* out)
{
    sha512_context ctx;
    sha512_Init(&ctx);
    sha512_Update(&ctx, data, size);
    sha512_Final(&ctx, out);
}

void sha512OpenSsl(const uint8_t* data, size_t size, uint8_t* out)
{
    SHA512_CTX ctx;
    SHA512_Init(&ctx);
    SHA512_Update(&ctx, data, size);
    SHA512_Final(out, &ctx);
}

// RMD hands back a pointer to the digest, so the 20 bytes are copied to give this function the
// same form as the others. The copy is part of the measured time.
void ripemd160Ours(const uint8_t* data, size_t size, uint8_t* out)
{
    const unsigned char* digest = RMD(data, uint32_t(size));
    for (int i = 0; i < 20; ++i)
        out[i] = digest[i];
}

void ripemd160OpenSsl(const uint8_t* data, size_t size, uint8_t* out)
{
    RIPEMD160_CTX ctx;
    RIPEMD160_Init(&ctx);
    RIPEMD160_Update(&ctx, data, size);
    RIPEMD160_Final(out, &ctx);
}

// Both functions must share one signature, since run is instantiated with their pointer type. The
// library appends the argument to the name, as in "sha256/ours/64", and the two sides of a size
// are registered next to each other.
void registerPair(const std::string& name, void (*ours)(const uint8_t*, size_t, uint8_t*),
    void (*openssl)(const uint8_t*, size_t, uint8_t*))
{
    for (int64_t size : SIZES) {
        benchmark::RegisterBenchmark((name + "/ours").c_str(), run<decltype(ours)>, ours)->Arg(size);
        benchmark::RegisterBenchmark((name + "/openssl").c_str(), run<decltype(openssl)>, openssl)->Arg(size);
    }
}

const bool registered = [] {
    // Which of our paths this run measured, for the summary.
    benchmark::AddCustomContext("crypto_paths", crypto_active_path());
    registerPair("sha256", sha256Ours, sha256OpenSsl);
    registerPair("sha512", sha512Ours, sha512OpenSsl);
    registerPair("ripemd160", ripemd160Ours, ripemd160OpenSsl);
    // A digest of a key or a transaction id: one call, no context kept.
    benchmark::RegisterBenchmark("sha256_oneshot/ours", run<decltype(&sha256OneShotOurs)>, sha256OneShotOurs)->Arg(64);
    benchmark::RegisterBenchmark("sha256_oneshot/openssl", run<decltype(&sha256OneShotOpenSsl)>, sha256OneShotOpenSsl)
        ->Arg(64);
    return true;
}();

} // namespace
