#include "Wallet/SealedContainer.h"

#include "Crypto/Aes.h"
#include "Crypto/Cleanse.h"
#include "Wallet/CanonicalContainer.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr size_t blockSize = 16;
// The block layer counts bytes in 32 bits.
constexpr size_t sliceBytes = size_t(1) << 30;

} // namespace

bool sealCanonicalContainer(const sha512& key, const plain_keys& plain, size_t length, std::vector<char>& file)
{
    // Sized before the text goes in: a buffer that moved while holding it
    // would leave a copy behind that nothing clears.
    file.resize(length + blockSize);
    if (!writeCanonicalContainer(plain, file.data())) {
        memory_cleanse(file.data(), length);
        file.clear();
        return false;
    }
    // The last block is completed with zero bytes, and the filler after the
    // cipher text is zero bytes too.
    std::fill(file.begin() + std::ptrdiff_t(length), file.end(), '\0');
    AES_ctx ctx;
    // The wallet cipher: key from digest bytes 0 to 15, IV from bytes 32 to 47.
    AES_init_ctx_iv(&ctx, key.data(), key.data() + 32);
    auto* block = reinterpret_cast<uint8_t*>(file.data());
    for (size_t left = (length + blockSize - 1) / blockSize * blockSize; left;) {
        const size_t slice = std::min(left, sliceBytes);
        AES_CBC_encrypt_buffer(&ctx, block, uint32_t(slice));
        block += slice;
        left -= slice;
    }
    memory_cleanse(&ctx, sizeof ctx);
    return true;
}
