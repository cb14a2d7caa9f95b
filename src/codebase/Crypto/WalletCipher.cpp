#include "Crypto/WalletCipher.h"

#include "Crypto/Aes.h"
#include "Crypto/Cleanse.h"
#include "Crypto/Verify.h"

#include <algorithm>
#include <cstddef>

namespace {

// The block layer counts bytes in 32 bits; larger inputs go through it in
// slices of whole blocks, the chaining value carrying over between them.
constexpr size_t sliceBytes = size_t(1) << 30;

template<typename Cipher> void inSlices(AES_ctx* ctx, uint8_t* buf, size_t bytes, Cipher cipher)
{
    VERIFY_CHECK(bytes % 16 == 0);
    while (bytes) {
        size_t slice = std::min(bytes, sliceBytes);
        cipher(ctx, buf, uint32_t(slice));
        buf += slice;
        bytes -= slice;
    }
}

void initContext(AES_ctx* ctx, const sha512& key)
{
    AES_init_ctx_iv(ctx, key.data(), key.data() + 32);
}

} // namespace

std::vector<char> aes_encrypt(const sha512& key, const SecretText& plain)
{
    std::vector<char> out;
    aes_encrypt(key, plain, out);
    return out;
}

void aes_encrypt(const sha512& key, const SecretText& plain, std::vector<char>& out)
{
    out.resize(plain.size() + 16);
    std::copy(plain.begin(), plain.end(), out.begin());
    std::fill(out.begin() + std::ptrdiff_t(plain.size()), out.end(), '\0');
    AES_ctx ctx;
    initContext(&ctx, key);
    // The last, partial block is completed by the zero bytes behind it.
    size_t bytes = (plain.size() + 15) / 16 * 16;
    inSlices(&ctx, reinterpret_cast<uint8_t*>(out.data()), bytes, AES_CBC_encrypt_buffer);
    memory_cleanse(&ctx, sizeof ctx);
}

SecretText aes_decrypt(const sha512& key, const std::vector<char>& data)
{
    return aes_decrypt(key, data.data(), data.size());
}

SecretText aes_decrypt(const sha512& key, const char* data, size_t size)
{
    SecretText out(data, data + size);
    AES_ctx ctx;
    initContext(&ctx, key);
    size_t bytes = size / 16 * 16;
    inSlices(&ctx, reinterpret_cast<uint8_t*>(out.data()), bytes, AES_CBC_decrypt_buffer);
    memory_cleanse(&ctx, sizeof ctx);
    return out;
}
