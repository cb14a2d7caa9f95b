// AES-128-CBC over 1 MiB against OpenSSL's EVP interface, key set-up
// included on both sides. Like the digests, run with OpenSSL's CPU
// extensions off and at full speed. The wallet's own decryption, which
// returns a new secret buffer, is held against EVP decrypting into a buffer
// its caller keeps.
#include "BenchPool.h"
#include "Crypto/Aes.h"
#include "Crypto/WalletCipher.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

namespace {

// 1 MiB is 65536 whole blocks of 16 bytes, so CBC can run over it with no padding.
constexpr size_t SIZE = 1 << 20;

struct CipherInput {
    std::vector<uint8_t> key = randomBytes(16);
    std::vector<uint8_t> iv = randomBytes(16);
    std::vector<uint8_t> data = randomBytes(SIZE);
};

// The function-local static is filled on the first call and then stays const. Each in-place run
// therefore copies data into its own buffer and leaves the shared message as it was for the next.
const CipherInput& input()
{
    static const CipherInput shared;
    return shared;
}

// The buffer is encrypted in place, so one iteration's cipher text is the next one's plain text.
// Its length does not change, so each pass covers the same number of bytes.
void encryptOurs(benchmark::State& state)
{
    std::vector<uint8_t> buffer = input().data;
    for (auto _ : state) {
        AES_ctx ctx;
        AES_init_ctx_iv(&ctx, input().key.data(), input().iv.data());
        AES_CBC_encrypt_buffer(&ctx, buffer.data(), uint32_t(buffer.size()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(SIZE));
}

void decryptOurs(benchmark::State& state)
{
    std::vector<uint8_t> buffer = input().data;
    for (auto _ : state) {
        AES_ctx ctx;
        AES_init_ctx_iv(&ctx, input().key.data(), input().iv.data());
        AES_CBC_decrypt_buffer(&ctx, buffer.data(), uint32_t(buffer.size()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(SIZE));
}

// The password is hashed once, before the loop, so only aes_decrypt is timed. The result is
// destroyed at the end of each iteration, which puts its release inside the measured time too.
void decryptWallet(benchmark::State& state)
{
    sha512 key;
    key.hash("a wallet password");
    const std::vector<char> cipher(input().data.begin(), input().data.end());
    for (auto _ : state) {
        SecretText plain = aes_decrypt(key, cipher);
        benchmark::DoNotOptimize(plain.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(SIZE));
}

void runOpenSsl(benchmark::State& state, bool encrypt)
{
    std::vector<uint8_t> buffer = input().data;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    const EVP_CIPHER* cipher = EVP_aes_128_cbc();
    for (auto _ : state) {
        int written = 0;
        EVP_CipherInit_ex(ctx, cipher, nullptr, input().key.data(), input().iv.data(), encrypt);
        // With padding on, decryption would hold back the last block and report 1048560 bytes
        // written, failing the size check below. With it off, one update handles the whole buffer
        // and no final call is needed.
        EVP_CIPHER_CTX_set_padding(ctx, 0);
        if (!EVP_CipherUpdate(ctx, buffer.data(), &written, buffer.data(), int(buffer.size())) ||
            size_t(written) != SIZE) {
            state.SkipWithError("OpenSSL refused the buffer");
            // The loop must be left after SkipWithError; a break rather than a return still
            // reaches the call that frees the context.
            break;
        }
        benchmark::ClobberMemory();
    }
    EVP_CIPHER_CTX_free(ctx);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(SIZE));
}

void encryptOpenSsl(benchmark::State& state)
{
    runOpenSsl(state, true);
}

void decryptOpenSsl(benchmark::State& state)
{
    runOpenSsl(state, false);
}

// The initialiser runs during static initialisation, so the benchmarks are registered before main
// looks for them.
const bool registered = [] {
    benchmark::RegisterBenchmark("aes128cbc_encrypt/ours", encryptOurs);
    benchmark::RegisterBenchmark("aes128cbc_encrypt/openssl", encryptOpenSsl);
    benchmark::RegisterBenchmark("aes128cbc_decrypt/ours", decryptOurs);
    benchmark::RegisterBenchmark("aes128cbc_decrypt/openssl", decryptOpenSsl);
    benchmark::RegisterBenchmark("aes128cbc_decrypt_wallet/ours", decryptWallet);
    return true;
}();

} // namespace
