/*
 * Creates secp256k1 key pairs and converts them between raw bytes and their WIF and "EOS" texts.
 * Private keys travel through a 37-byte payload that is encoded or decoded as one number, and the
 * stack copies are cleared before returning. Failures surface as empty results, so callers must
 * test for emptiness.
 */
#include "Crypto/EosKey.h"

#include "Crypto/Base58.h"
#include "Crypto/CheckedBase58.h"
#include "Crypto/Cleanse.h"
#include "Crypto/Declassify.h"
#include "Crypto/Sha256.h"
#include "Crypto/Util.h"
#include "Crypto/uECC.h"

#include <cstring>

namespace {

constexpr int KEY_DRAWS = 64;
constexpr size_t PAYLOAD = 37;
constexpr uint8_t WIF_VERSION = 0x80;

// An encoding that does not fit the 100-byte buffer gives an empty text. The 37-byte payload needs
// at most 52 characters and a terminator, so it fits.
SecretText base58(const uint8_t* data, size_t size)
{
    char text[100];
    size_t length = sizeof text;
    SecretText encoded;
    if (b58enc(text, &length, data, size))
        encoded.assign(text, text + length - 1);
    memory_cleanse(text, sizeof text);
    return encoded;
}

// SHA-256 applied twice to version byte and key.
void wifChecksum(const uint8_t versionAndKey[33], uint8_t digest[32])
{
    uint8_t once[32];
    sha256_Raw(versionAndKey, 33, once);
    sha256_Raw(once, 32, digest);
    memory_cleanse(once, sizeof once);
}

SecretText wifText(const uint8_t key[32])
{
    // Layout: version in byte 0, key in bytes 1 to 32, checksum in bytes 33 to 36. The readers
    // below rely on the same offsets.
    uint8_t payload[PAYLOAD];
    payload[0] = WIF_VERSION;
    std::memcpy(payload + 1, key, 32);
    uint8_t digest[32];
    wifChecksum(payload, digest);
    std::memcpy(payload + 33, digest, 4);
    SecretText text = base58(payload, PAYLOAD);
    memory_cleanse(payload, sizeof payload);
    memory_cleanse(digest, sizeof digest);
    return text;
}

std::string publicKeyText(const uint8_t publicKey[64])
{
    uint8_t compressed[33];
    uECC_compress(publicKey, compressed);
    return checked_base58_text("EOS", compressed, sizeof compressed, "");
}

// The text's value into exactly 37 bytes, zero in front of a short value;
// false when the text is not Base58 or its value needs more bytes.
bool decodePayload(std::string_view text, uint8_t payload[PAYLOAD], size_t& size)
{
    // Zeroed first because b58tobin writes nothing when it refuses a text: get_private_key_by_wif
    // goes on to read the payload even then, and must find defined bytes.
    std::memset(payload, 0, PAYLOAD);
    size = PAYLOAD;
    // A length of 0 would mean a NUL-terminated text, which a view need not
    // be; the empty text is the value 0.
    if (text.empty()) {
        size = 0;
        return true;
    }
    return b58tobin(payload, &size, text.data(), text.size());
}

} // namespace

eos_key::eos_key()
{
    // A draw can fail in the random source or yield a number that is no valid key; either way the
    // next draw starts afresh. The members are filled only from a draw that passed both steps, so
    // they describe the same pair.
    for (int draw = 0; draw < KEY_DRAWS; ++draw) {
        uint8_t key[32], publicKey[64];
        const bool made = system_rng(key, sizeof key) && uECC_compute_public_key(key, publicKey);
        if (made) {
            wif_private_key = wifText(key);
            eos_public_key = publicKeyText(publicKey);
            private_key.assign(key, key + 32);
            public_key.assign(publicKey, publicKey + 64);
        }
        memory_cleanse(key, sizeof key);
        if (made)
            return;
    }
}

std::string eos_key::get_eos_public_key_by_wif(std::string_view wif)
{
    uint8_t payload[PAYLOAD], publicKey[64];
    size_t size;
    // The order matters: payload is read as a key only once decoding succeeded and the value
    // filled all 37 bytes, so a shorter value with zeros in front is not taken for a key.
    const bool derived =
        decodePayload(wif, payload, size) && size == PAYLOAD && uECC_compute_public_key(payload + 1, publicKey);
    memory_cleanse(payload, sizeof payload);
    return derived ? publicKeyText(publicKey) : std::string();
}

// The version byte and the checksum are read from the same digits as the
// key, so they are tested together, without a branch, and only the verdict
// is made public.
SecretBytes eos_key::get_private_key_by_wif(std::string_view wif)
{
    if (wif.empty())
        return {};
    uint8_t payload[PAYLOAD], digest[32];
    size_t size;
    // The result is not tested here: a refused text leaves the payload all zero, and its version
    // byte 0 then fails the test against 0x80 below.
    decodePayload(wif, payload, size);
    wifChecksum(payload, digest);
    const uint8_t version = payload[0] ^ WIF_VERSION;
    // The right-hand term is 1 only for a matching version: 0 - 1 wraps to 0xFFFFFFFF, whose top
    // bit is 1, while a difference of 1 to 255 gives 0 to 254, whose top bit is 0.
    uint32_t valid = uint32_t(ecc::equalConstantTime(digest, payload + 33, 4)) & ((uint32_t(version) - 1) >> 31);
    ecc::declassify(&valid, sizeof valid);
    SecretBytes key;
    if (valid)
        key.assign(payload + 1, payload + 33);
    memory_cleanse(digest, sizeof digest);
    memory_cleanse(payload, sizeof payload);
    return key;
}

SecretText eos_key::get_wif_by_private_key(const SecretBytes& key)
{
    // The size test comes first because wifText reads 32 bytes whatever the vector holds.
    return key.size() == 32 ? wifText(key.data()) : SecretText();
}

std::string eos_key::get_eos_public_key_by_private_key(const SecretBytes& key)
{
    uint8_t publicKey[64];
    return key.size() == 32 && uECC_compute_public_key(key.data(), publicKey) ? publicKeyText(publicKey)
                                                                              : std::string();
}

std::vector<unsigned char> eos_key::get_public_key_char(const std::string& eos_pub)
{
    if (eos_pub.size() < 3)
        return {};
    uint8_t payload[PAYLOAD];
    size_t size;
    if (!decodePayload(eos_pub.substr(3), payload, size))
        return {};
    // The last 4 of the 37 bytes, where the checksum sits, are left out. A text with a shorter
    // value still gives 33 bytes, with zeros in front.
    return std::vector<unsigned char>(payload, payload + 33);
}

std::vector<unsigned char> eos_key::get_public_key_by_eos_pub(const std::string& eos_pub)
{
    const std::vector<unsigned char> compressed = get_public_key_char(eos_pub);
    if (compressed.empty())
        return {};
    std::vector<unsigned char> publicKey(64);
    uECC_decompress(compressed.data(), publicKey.data());
    return publicKey;
}
