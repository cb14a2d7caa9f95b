#include "Crypto/PrivateKeyText.h"

#include "Crypto/Base58.h"
#include "Crypto/Cleanse.h"
#include "Crypto/EosKey.h"
#include "Crypto/Ripemd160.h"
#include "Crypto/Sha256.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr size_t KEY = 32;
constexpr size_t WIF_PAYLOAD = 1 + KEY + 4;
constexpr size_t K1_PAYLOAD = KEY + 4;
constexpr uint8_t WIF_VERSION = 0x80;
const std::string k1Prefix = "PVT_K1_";

const char* const alphabet = "123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz";

bool isBase58(const char* digits, size_t length)
{
    if (length == 0)
        return false;
    for (size_t i = 0; i < length; ++i) {
        if (digits[i] == '\0' || !std::strchr(alphabet, digits[i]))
            return false;
    }
    return true;
}

// Decodes into exactly size bytes; a value of any other length is refused, as
// one that needs more room is.
PrivateKeyFault decode(const char* digits, size_t length, uint8_t* payload, size_t size)
{
    if (!isBase58(digits, length))
        return PrivateKeyFault::notBase58;
    size_t decoded = size;
    if (!b58tobin(payload, &decoded, digits, length) || decoded != size)
        return PrivateKeyFault::wrongLength;
    return PrivateKeyFault::none;
}

bool wifChecksumMatches(const uint8_t payload[WIF_PAYLOAD])
{
    uint8_t once[32], twice[32];
    sha256_Raw(payload, 1 + KEY, once);
    sha256_Raw(once, sizeof once, twice);
    // The checksum is public: it stands in the text beside the key.
    const bool matches = std::memcmp(twice, payload + 1 + KEY, 4) == 0;
    memory_cleanse(once, sizeof once);
    memory_cleanse(twice, sizeof twice);
    return matches;
}

bool k1ChecksumMatches(const uint8_t payload[K1_PAYLOAD])
{
    uint8_t suffixed[KEY + 2];
    std::memcpy(suffixed, payload, KEY);
    suffixed[KEY] = 'K';
    suffixed[KEY + 1] = '1';
    const bool matches = std::memcmp(RMD(suffixed, sizeof suffixed), payload + KEY, 4) == 0;
    memory_cleanse(suffixed, sizeof suffixed);
    return matches;
}

PrivateKeyFault readWif(const std::string& text, SecretBytes& key)
{
    uint8_t payload[WIF_PAYLOAD];
    PrivateKeyFault fault = decode(text.c_str(), text.size(), payload, sizeof payload);
    if (fault == PrivateKeyFault::none && payload[0] != WIF_VERSION)
        fault = PrivateKeyFault::wrongVersion;
    if (fault == PrivateKeyFault::none && !wifChecksumMatches(payload))
        fault = PrivateKeyFault::wrongChecksum;
    if (fault == PrivateKeyFault::none)
        key.assign(payload + 1, payload + 1 + KEY);
    memory_cleanse(payload, sizeof payload);
    return fault;
}

PrivateKeyFault readK1(const std::string& text, SecretBytes& key)
{
    uint8_t payload[K1_PAYLOAD];
    const char* digits = text.c_str() + k1Prefix.size();
    PrivateKeyFault fault = decode(digits, text.size() - k1Prefix.size(), payload, sizeof payload);
    if (fault == PrivateKeyFault::none && !k1ChecksumMatches(payload))
        fault = PrivateKeyFault::wrongChecksum;
    if (fault == PrivateKeyFault::none)
        key.assign(payload, payload + KEY);
    memory_cleanse(payload, sizeof payload);
    return fault;
}

// A WIF text is Base58 throughout, which has no "_" and no "O": a text with
// either that is not "PVT_K1_" is some other kind of text.
bool hasOtherPrefix(const std::string& text)
{
    return text.find('_') != std::string::npos || text.compare(0, 3, "EOS") == 0;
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

PrivateKeyReading::~PrivateKeyReading()
{
    memory_cleanse(&wif[0], wif.size());
}

PrivateKeyReading read_private_key_text(const std::string& text)
{
    const bool k1 = text.compare(0, k1Prefix.size(), k1Prefix) == 0;
    SecretBytes key;
    PrivateKeyReading reading;
    if (!k1 && hasOtherPrefix(text)) {
        reading.fault = PrivateKeyFault::wrongPrefix;
        return reading;
    }
    reading.fault = k1 ? readK1(text, key) : readWif(text, key);
    if (reading.fault != PrivateKeyFault::none)
        return reading;
    reading.publicKey = eos_key::get_eos_public_key_by_private_key(key);
    if (reading.publicKey.empty()) {
        reading.fault = PrivateKeyFault::outOfRange;
        return reading;
    }
    reading.wif = k1 ? eos_key::get_wif_by_private_key(key) : text;
    return reading;
}
