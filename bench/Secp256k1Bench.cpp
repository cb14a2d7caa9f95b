// Key derivation, signing, signature checking and decompression against
// libsecp256k1 used the way EOS nodes use it.
#include "BenchPool.h"
#include "Crypto/CpuFeatures.h"
#include "Crypto/uECC.h"

#include <benchmark/benchmark.h>
#include <secp256k1.h>
#include <secp256k1_recovery.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// One signer with one signed digest. The public key is X and Y without the 0x04 header, the
// compressed key keeps its header byte, and the signature is r and s without the recovery header.
struct EcdsaCase {
    std::array<uint8_t, 32> key;
    std::array<uint8_t, 64> publicKey;
    std::array<uint8_t, 33> compressed;
    std::array<uint8_t, 32> digest;
    std::array<uint8_t, 64> signature;
};

constexpr size_t POOL_SIZE = 256;

// One context for all calls, created on first use and kept until the process ends.
secp256k1_context* context()
{
    static secp256k1_context* ctx = secp256k1_context_create(SECP256K1_CONTEXT_SIGN | SECP256K1_CONTEXT_VERIFY);
    return ctx;
}

// The test EOS nodes apply to a compact signature (header byte, r, s).
bool eosCanonical(const uint8_t c[65])
{
    // r starts at c[1] and s at c[33]. Each needs a clear top bit, and may begin with a zero byte
    // only if the next byte has its top bit set. So r starting 00 80 passes, while 00 7f and 80
    // fail.
    return !(c[1] & 0x80) && !(c[1] == 0 && !(c[2] & 0x80)) && !(c[33] & 0x80) && !(c[33] == 0 && !(c[34] & 0x80));
}

// Signs as EOS nodes do: RFC 6979 nonces with a counter as extra data,
// counted up until the signature is canonical. Returns the recovery id.
int signLikeNodes(const uint8_t key[32], const uint8_t digest[32], uint8_t compact[65])
{
    uint8_t counter[32] = {};
    secp256k1_ecdsa_recoverable_signature signature;
    int recoveryId = 0;
    do {
        // Adds one to a little-endian 32-bit counter: a byte that wraps to zero carries into the
        // next, so ff 00 becomes 00 01. It runs before signing, so the first attempt already uses
        // 1.
        for (int i = 0; i < 4 && ++counter[i] == 0; ++i) { }
        // The null nonce function selects the library's default, RFC 6979, which mixes in the 32
        // counter bytes. A new counter gives a new nonce and so a new r, without which the loop
        // would repeat the same signature. About half of all r values have the top bit set, so two
        // attempts are usual.
        if (!secp256k1_ecdsa_sign_recoverable(context(), &signature, digest, key, nullptr, counter))
            return -1;
        // Written one byte in, leaving room for the header that eosCanonical skips and the line
        // below the loop fills.
        secp256k1_ecdsa_recoverable_signature_serialize_compact(context(), compact + 1, &recoveryId, &signature);
    } while (!eosCanonical(compact));
    // 27 is the base of the compact format and 4 marks a compressed key, so recovery ids 0 to 3
    // give 31 to 34.
    compact[0] = uint8_t(31 + recoveryId);
    return recoveryId;
}

// Keys, digests and signatures made by libsecp256k1 alone, so that neither
// side's inputs depend on our code.
const std::vector<EcdsaCase>& pool()
{
    // Built on the first call only. The benchmarks fetch the pool before their loops, so this work
    // stays out of the timing.
    static const std::vector<EcdsaCase> cases = [] {
        std::vector<EcdsaCase> made(POOL_SIZE);
        for (EcdsaCase& c : made) {
            secp256k1_pubkey point;
            // Zero and values from the group order upwards are not valid keys. The library refuses
            // them and another 32 bytes are drawn.
            do {
                const std::vector<uint8_t> key = randomBytes(32);
                std::memcpy(c.key.data(), key.data(), 32);
            } while (!secp256k1_ec_pubkey_create(context(), &point, c.key.data()));
            const std::vector<uint8_t> digest = randomBytes(32);
            std::memcpy(c.digest.data(), digest.data(), 32);

            uint8_t uncompressed[65];
            size_t size = sizeof uncompressed;
            secp256k1_ec_pubkey_serialize(context(), uncompressed, &size, &point, SECP256K1_EC_UNCOMPRESSED);
            // Skips the 0x04 header, leaving the 64 bytes of X and Y.
            std::memcpy(c.publicKey.data(), uncompressed + 1, 64);
            // The size is the buffer's capacity on the way in and the written length on the way
            // out, so it is set again to 33 before the compressed form.
            size = c.compressed.size();
            secp256k1_ec_pubkey_serialize(context(), c.compressed.data(), &size, &point, SECP256K1_EC_COMPRESSED);

            uint8_t compact[65];
            signLikeNodes(c.key.data(), c.digest.data(), compact);
            std::memcpy(c.signature.data(), compact + 1, 64);
        }
        return made;
    }();
    return cases;
}

void publicKeyOurs(benchmark::State& state)
{
    const auto& cases = pool();
    PoolCursor cursor(cases.size());
    uint8_t publicKey[64];
    for (auto _ : state) {
        const EcdsaCase& c = cases[cursor.next()];
        benchmark::DoNotOptimize(uECC_compute_public_key(c.key.data(), publicKey));
        benchmark::ClobberMemory();
    }
}

// Creating the key gives only the library's internal form. Serialising it is timed too, so that
// this side also ends with the coordinates as bytes.
void publicKeyLibsecp256k1(benchmark::State& state)
{
    const auto& cases = pool();
    PoolCursor cursor(cases.size());
    uint8_t uncompressed[65];
    for (auto _ : state) {
        const EcdsaCase& c = cases[cursor.next()];
        secp256k1_pubkey point;
        benchmark::DoNotOptimize(secp256k1_ec_pubkey_create(context(), &point, c.key.data()));
        size_t size = sizeof uncompressed;
        secp256k1_ec_pubkey_serialize(context(), uncompressed, &size, &point, SECP256K1_EC_UNCOMPRESSED);
        benchmark::ClobberMemory();
    }
}

void signOurs(benchmark::State& state)
{
    const auto& cases = pool();
    PoolCursor cursor(cases.size());
    uint8_t signature[64];
    for (auto _ : state) {
        const EcdsaCase& c = cases[cursor.next()];
        benchmark::DoNotOptimize(uECC_sign_forbc(c.key.data(), c.digest.data(), signature));
        benchmark::ClobberMemory();
    }
}

void signLibsecp256k1(benchmark::State& state)
{
    const auto& cases = pool();
    PoolCursor cursor(cases.size());
    uint8_t compact[65];
    for (auto _ : state) {
        const EcdsaCase& c = cases[cursor.next()];
        // The time covers every retry inside signLikeNodes, so it varies from case to case.
        // Walking the pool averages this out.
        benchmark::DoNotOptimize(signLikeNodes(c.key.data(), c.digest.data(), compact));
        benchmark::ClobberMemory();
    }
}

void checkOurs(benchmark::State& state)
{
    const auto& cases = pool();
    PoolCursor cursor(cases.size());
    for (auto _ : state) {
        const EcdsaCase& c = cases[cursor.next()];
        // There is no output buffer here, so keeping the result alive is enough to keep the call.
        benchmark::DoNotOptimize(checkSignature(c.publicKey.data(), c.digest.data(), c.signature.data()));
    }
}

// What a checker does with a public key and a signature in libsecp256k1:
// parse both, then verify.
void checkLibsecp256k1(benchmark::State& state)
{
    const auto& cases = pool();
    PoolCursor cursor(cases.size());
    for (auto _ : state) {
        const EcdsaCase& c = cases[cursor.next()];
        // Puts back the header of an uncompressed key, which the pool leaves out and the parser
        // requires.
        uint8_t uncompressed[65] = {0x04};
        std::memcpy(uncompressed + 1, c.publicKey.data(), 64);
        secp256k1_pubkey point;
        secp256k1_ecdsa_signature signature;
        // Stops at the first step that fails. The verifier accepts only signatures with a low s,
        // which is what the library's own signer, used for the pool, produces.
        const bool valid = secp256k1_ec_pubkey_parse(context(), &point, uncompressed, sizeof uncompressed) &&
            secp256k1_ecdsa_signature_parse_compact(context(), &signature, c.signature.data()) &&
            secp256k1_ecdsa_verify(context(), &signature, c.digest.data(), &point);
        benchmark::DoNotOptimize(valid);
    }
}

void decompressOurs(benchmark::State& state)
{
    const auto& cases = pool();
    PoolCursor cursor(cases.size());
    uint8_t publicKey[64];
    for (auto _ : state) {
        const EcdsaCase& c = cases[cursor.next()];
        // Turns the 33-byte form into the 64 bytes of X and Y. The output is kept alive instead of
        // a return value.
        uECC_decompress(c.compressed.data(), publicKey);
        benchmark::DoNotOptimize(publicKey);
        benchmark::ClobberMemory();
    }
}

void decompressLibsecp256k1(benchmark::State& state)
{
    const auto& cases = pool();
    PoolCursor cursor(cases.size());
    uint8_t uncompressed[65];
    for (auto _ : state) {
        const EcdsaCase& c = cases[cursor.next()];
        secp256k1_pubkey point;
        // Parsing a 33-byte key is where Y is worked out from X, with a square root. The
        // serialisation that follows only writes the point out.
        benchmark::DoNotOptimize(secp256k1_ec_pubkey_parse(context(), &point, c.compressed.data(), 33));
        size_t size = sizeof uncompressed;
        secp256k1_ec_pubkey_serialize(context(), uncompressed, &size, &point, SECP256K1_EC_UNCOMPRESSED);
        benchmark::ClobberMemory();
    }
}

std::string hex(const uint8_t* bytes, size_t size)
{
    std::string text;
    char digits[3];
    for (size_t i = 0; i < size; ++i) {
        // Two digits for each byte, with a leading zero where needed: 0a, not a. The probe reads
        // two characters per byte, so a dropped zero would shift all the rest.
        std::snprintf(digits, sizeof digits, "%02x", bytes[i]);
        text += digits;
    }
    return text;
}

// The first call of a process, each iteration in a fresh one: set against
// the warm calls above, it shows what a first call pays on top.
void firstCall(benchmark::State& state, bool check)
{
    const auto& cases = pool();
    PoolCursor cursor(cases.size());
    for (auto _ : state) {
        const EcdsaCase& c = cases[cursor.next()];
        // The arguments follow the probe's order, and all of them are hex text, so they need no
        // quoting for the shell popen starts.
        const std::string command = std::string(FERROWICK_FIRST_CALL_PROBE) +
            (check ? " check_signature " + hex(c.publicKey.data(), 64) + " " + hex(c.digest.data(), 32) + " " +
                        hex(c.signature.data(), 64)
                   : " public_key " + hex(c.key.data(), 32));
        std::FILE* probe = popen(command.c_str(), "r");
        long long ns = -1;
        // The probe prints the time it took around the call itself, so starting the shell and the
        // process is not counted.
        const bool read = probe && std::fscanf(probe, "%lld", &ns) == 1;
        // The order matters: pclose runs for each pipe that was opened, even when nothing could be
        // read, so the child is always reaped. Its status is not 0 when the call inside the probe
        // failed.
        if (!probe || pclose(probe) != 0 || !read) {
            state.SkipWithError("the probe failed");
            break;
        }
        // The probe reports nanoseconds and the benchmark wants seconds: 52000 becomes 0.000052.
        state.SetIterationTime(double(ns) * 1e-9);
    }
}

const bool registered = [] {
    // Which of our paths this run measured, for the summary.
    benchmark::AddCustomContext("crypto_paths", crypto_active_path());
    benchmark::RegisterBenchmark("public_key/ours", publicKeyOurs);
    benchmark::RegisterBenchmark("public_key/libsecp256k1", publicKeyLibsecp256k1);
    benchmark::RegisterBenchmark("sign/ours", signOurs);
    benchmark::RegisterBenchmark("sign/libsecp256k1", signLibsecp256k1);
    benchmark::RegisterBenchmark("check_signature/ours", checkOurs);
    benchmark::RegisterBenchmark("check_signature/libsecp256k1", checkLibsecp256k1);
    benchmark::RegisterBenchmark("decompress/ours", decompressOurs);
    benchmark::RegisterBenchmark("decompress/libsecp256k1", decompressLibsecp256k1);
    // The fixed count keeps the library from starting processes until its minimum time is reached,
    // which would take very many of such short calls. The flag selects the probe's command: false
    // for the public key, true for the signature check.
    benchmark::RegisterBenchmark("first_call/public_key", firstCall, false)->UseManualTime()->Iterations(20);
    benchmark::RegisterBenchmark("first_call/check_signature", firstCall, true)->UseManualTime()->Iterations(20);
    return true;
}();

} // namespace
