#include "Crypto/WalletCipher.h"

#include "Crypto/Aes.h"
#include "Crypto/Cleanse.h"
#include "Crypto/Verify.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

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

void decryptInSlices(AES_ctx* ctx, const uint8_t* in, uint8_t* out, size_t bytes)
{
    VERIFY_CHECK(bytes % 16 == 0);
    while (bytes) {
        size_t slice = std::min(bytes, sliceBytes);
        AES_CBC_decrypt(ctx, in, out, uint32_t(slice));
        in += slice;
        out += slice;
        bytes -= slice;
    }
}

void initContext(AES_ctx* ctx, const sha512& key)
{
    AES_init_ctx_iv(ctx, key.data(), key.data() + 32);
}

// Whether the block decrypts to block index of plain, zero-filled at its end.
bool samePlainBlock(const uint8_t decrypted[16], const SecretText& plain, size_t index)
{
    const size_t start = index * 16;
    const size_t length = std::min<size_t>(16, plain.size() - start);
    uint8_t expected[16] = {};
    std::memcpy(expected, plain.data() + start, length);
    const bool same = std::memcmp(decrypted, expected, 16) == 0;
    memory_cleanse(expected, sizeof expected);
    return same;
}

// How many leading blocks of the earlier cipher text decrypt to the blocks
// of plain, read a slice at a time so that a change near the head costs
// little. Where the first change lies is no secret: comparing the two
// files shows it.
size_t keptBlocks(const sha512& key, const SecretText& plain, const std::vector<char>& cipher)
{
    const size_t earlier = cipher.empty() ? 0 : (cipher.size() - 1) / 16;
    const size_t limit = std::min(earlier, (plain.size() + 15) / 16);
    AES_ctx ctx;
    initContext(&ctx, key);
    uint8_t slice[4096];
    size_t kept = 0;
    bool differs = false;
    while (kept < limit && !differs) {
        const size_t count = std::min(limit - kept, sizeof slice / 16);
        std::memcpy(slice, cipher.data() + kept * 16, count * 16);
        AES_CBC_decrypt_buffer(&ctx, slice, uint32_t(count * 16));
        // A slice wholly inside plain is compared at once; block by block
        // only where it differs or reaches the zero fill.
        const bool inside = (kept + count) * 16 <= plain.size();
        size_t same = inside && std::memcmp(slice, plain.data() + kept * 16, count * 16) == 0 ? count : 0;
        while (same < count && samePlainBlock(slice + same * 16, plain, kept + same))
            ++same;
        differs = same < count;
        kept += same;
    }
    memory_cleanse(slice, sizeof slice);
    memory_cleanse(&ctx, sizeof ctx);
    return kept;
}

} // namespace

std::vector<char> aes_encrypt(const sha512& key, const SecretText& plain)
{
    std::vector<char> out;
    aes_reencrypt(key, plain, out);
    return out;
}

void aes_reencrypt(const sha512& key, const SecretText& plain, std::vector<char>& out)
{
    const size_t kept = keptBlocks(key, plain, out);
    out.resize(plain.size() + 16);
    // A kept last block may reach past the end of plain, into its zero fill.
    const auto from = std::ptrdiff_t(std::min(kept * 16, plain.size()));
    std::copy(plain.begin() + from, plain.end(), out.begin() + from);
    std::fill(out.begin() + std::ptrdiff_t(std::max(kept * 16, plain.size())), out.end(), '\0');
    AES_ctx ctx;
    initContext(&ctx, key);
    // The chain goes on from the last block kept.
    if (kept)
        std::memcpy(ctx.iv, out.data() + (kept - 1) * 16, 16);
    // The last, partial block is completed by the zero bytes behind it.
    const size_t bytes = (plain.size() + 15) / 16 * 16;
    inSlices(&ctx, reinterpret_cast<uint8_t*>(out.data() + kept * 16), bytes - kept * 16, AES_CBC_encrypt_buffer);
    memory_cleanse(&ctx, sizeof ctx);
}

SecretText aes_decrypt(const sha512& key, const std::vector<char>& data)
{
    return aes_decrypt(key, data.data(), data.size());
}

SecretText aes_decrypt(const sha512& key, const char* data, size_t size)
{
    // Deciphered from data straight into the result: copying the cipher
    // text in first and deciphering it there would cost a second pass over
    // the whole buffer.
    const size_t bytes = size / 16 * 16;
    SecretText out(size);
    AES_ctx ctx;
    initContext(&ctx, key);
    decryptInSlices(&ctx, reinterpret_cast<const uint8_t*>(data), reinterpret_cast<uint8_t*>(out.data()), bytes);
    std::copy(data + bytes, data + size, out.begin() + std::ptrdiff_t(bytes));
    memory_cleanse(&ctx, sizeof ctx);
    return out;
}
