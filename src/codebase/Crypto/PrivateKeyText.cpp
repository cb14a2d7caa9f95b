#include "Crypto/PrivateKeyText.h"

#include "Crypto/Base58.h"
#include "Crypto/CheckedBase58.h"
#include "Crypto/Cleanse.h"
#include "Crypto/Declassify.h"
#include "Crypto/EosKey.h"
#include "Crypto/Sha256.h"
#include "Crypto/Util.h"
#include "Crypto/uECC.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr size_t KEY = 32;
constexpr size_t WIF_PAYLOAD = 1 + KEY + 4;
constexpr uint8_t WIF_VERSION = 0x80;
constexpr std::string_view k1Prefix = "PVT_K1_";

// Every step below runs alike whatever the key's value: the verdict on a
// text (which form it is, whether and why it is no key) is all that is made
// public, as it is what the reader reports.

// 1 when the byte is not zero, else 0.
inline uint32_t nonZero(uint8_t byte)
{
    // Adding 255 carries into bit 8 for any byte but 0: 0 gives 255 >> 8 = 0, 1 gives 256 >> 8 =
    // 1, and 255 gives 510 >> 8 = 1.
    return (uint32_t(byte) + 0xff) >> 8;
}

bool hasK1Prefix(std::string_view text)
{
    if (text.size() < k1Prefix.size())
        return false;
    uint8_t difference = 0;
    // Differences are collected over the whole prefix instead of stopping at the first, so the
    // time does not tell where a text departs from it.
    for (size_t i = 0; i < k1Prefix.size(); ++i)
        difference |= uint8_t(text[i] ^ k1Prefix[i]);
    uint32_t other = nonZero(difference);
    ecc::declassify(&other, sizeof other);
    return !other;
}

PrivateKeyFault decodeWif(std::string_view text, uint8_t payload[WIF_PAYLOAD])
{
    switch (b58tobin_fixed(payload, WIF_PAYLOAD, text.data(), text.size())) {
    case Base58Fixed::decoded:
        return PrivateKeyFault::none;
    case Base58Fixed::notBase58:
        return PrivateKeyFault::notBase58;
    case Base58Fixed::wrongSize:
        break;
    }
    return PrivateKeyFault::wrongLength;
}

// A wrong version byte is reported before a wrong checksum.
PrivateKeyFault wifFault(const uint8_t payload[WIF_PAYLOAD])
{
    uint8_t once[32], twice[32];
    sha256_Raw(payload, 1 + KEY, once);
    sha256_Raw(once, sizeof once, twice);
    const uint32_t wrongVersion = nonZero(payload[0] ^ WIF_VERSION);
    const uint32_t wrongChecksum = uint32_t(!ecc::equalConstantTime(twice, payload + 1 + KEY, 4));
    // Relies on none being 0: with both tests passed the sum is 0. The factor (wrongVersion ^ 1)
    // drops the checksum's term when the version is wrong too, so the two codes are never added
    // together.
    uint32_t fault = wrongVersion * uint32_t(PrivateKeyFault::wrongVersion) +
        (wrongVersion ^ 1) * wrongChecksum * uint32_t(PrivateKeyFault::wrongChecksum);
    ecc::declassify(&fault, sizeof fault);
    // The hashes are derived from the key, so they are wiped as the key itself is.
    memory_cleanse(once, sizeof once);
    memory_cleanse(twice, sizeof twice);
    return PrivateKeyFault(fault);
}

PrivateKeyFault readWif(std::string_view text, SecretBytes& key)
{
    uint8_t payload[WIF_PAYLOAD];
    PrivateKeyFault fault = decodeWif(text, payload);
    if (fault == PrivateKeyFault::none)
        fault = wifFault(payload);
    if (fault == PrivateKeyFault::none)
        key.assign(payload + 1, payload + 1 + KEY);
    memory_cleanse(payload, sizeof payload);
    return fault;
}

PrivateKeyFault readK1(std::string_view text, SecretBytes& key)
{
    uint8_t payload[KEY];
    const CheckedBase58Fault fault = checked_base58_payload(text.substr(k1Prefix.size()), "K1", payload, KEY);
    if (fault == CheckedBase58Fault::none)
        key.assign(payload, payload + KEY);
    memory_cleanse(payload, sizeof payload);
    switch (fault) {
    case CheckedBase58Fault::none:
        return PrivateKeyFault::none;
    case CheckedBase58Fault::notBase58:
        return PrivateKeyFault::notBase58;
    case CheckedBase58Fault::wrongLength:
        return PrivateKeyFault::wrongLength;
    case CheckedBase58Fault::wrongChecksum:
        break;
    }
    return PrivateKeyFault::wrongChecksum;
}

// A WIF text is Base58 throughout, which has no "_" and no "O": a text with
// a "_" that is not "PVT_K1_", or one beginning with "EOS", is another kind
// of text (a public key, a signature, another curve's key).
bool hasOtherPrefix(std::string_view text)
{
    uint32_t underscore = 0;
    for (char c : text)
        underscore |= 1 ^ nonZero(uint8_t(c ^ '_'));
    uint32_t eos = 0;
    if (text.size() >= 3)
        eos = 1 ^ nonZero(uint8_t((text[0] ^ 'E') | (text[1] ^ 'O') | (text[2] ^ 'S')));
    uint32_t other = underscore | eos;
    ecc::declassify(&other, sizeof other);
    return other;
}

} // namespace

const char* private_key_fault_text(PrivateKeyFault fault)
{
    switch (fault) {
    case PrivateKeyFault::wrongPrefix:
        return "its prefix is not that of a private key: a private key is a WIF text (51 characters, most begin with "
               "5) or begins with PVT_K1_; EOS and PUB_K1_ begin public keys";
    case PrivateKeyFault::notBase58:
        return "it has characters that are not Base58 (0, O, I, l, spaces and signs are not)";
    case PrivateKeyFault::wrongLength:
        return "its length is not that of a private key (a WIF text has 51 characters)";
    case PrivateKeyFault::wrongVersion:
        return "it is not a private key (wrong version byte)";
    case PrivateKeyFault::wrongChecksum:
        return "its checksum does not match: a character is mistyped or missing";
    case PrivateKeyFault::outOfRange:
        return "it is not a valid secp256k1 private key";
    case PrivateKeyFault::none:
        break;
    }
    return "";
}

namespace {

constexpr size_t BATCH = 16;

// The texts of a batch read to their keys, then the keys' public keys
// derived together.
void readBatch(const std::string_view* texts, size_t count, PrivateKeyReading* readings)
{
    uint8_t keys[BATCH][KEY];
    uint8_t publicKeys[BATCH][64];
    int valid[BATCH];
    bool k1[BATCH];
    for (size_t i = 0; i < count; ++i) {
        PrivateKeyReading& reading = readings[i];
        reading = PrivateKeyReading();
        k1[i] = hasK1Prefix(texts[i]);
        SecretBytes key;
        if (!k1[i] && hasOtherPrefix(texts[i]))
            reading.fault = PrivateKeyFault::wrongPrefix;
        else
            reading.fault = k1[i] ? readK1(texts[i], key) : readWif(texts[i], key);
        // A text that is no key goes through the derivation as the zero key,
        // which is invalid: its fault is already public.
        std::memset(keys[i], 0, KEY);
        if (reading.fault == PrivateKeyFault::none)
            std::memcpy(keys[i], key.data(), KEY);
    }
    uECC_compute_public_keys(keys, publicKeys, valid, count);
    for (size_t i = 0; i < count; ++i) {
        PrivateKeyReading& reading = readings[i];
        if (reading.fault != PrivateKeyFault::none)
            continue;
        if (!valid[i]) {
            reading.fault = PrivateKeyFault::outOfRange;
            continue;
        }
        uint8_t compressed[33];
        uECC_compress(publicKeys[i], compressed);
        reading.publicKey = checked_base58_text("EOS", compressed, sizeof compressed, "");
        reading.wif = k1[i] ? eos_key::get_wif_by_private_key(SecretBytes(keys[i], keys[i] + KEY))
                            : SecretText(texts[i].begin(), texts[i].end());
    }
    memory_cleanse(keys, sizeof keys);
}

} // namespace

PrivateKeyReading read_private_key_text(std::string_view text)
{
    PrivateKeyReading reading;
    read_private_key_texts(&text, 1, &reading);
    return reading;
}

void read_private_key_texts(const std::string_view* texts, size_t count, PrivateKeyReading* readings)
{
    for (size_t start = 0; start < count; start += BATCH)
        readBatch(texts + start, std::min(BATCH, count - start), readings + start);
}
