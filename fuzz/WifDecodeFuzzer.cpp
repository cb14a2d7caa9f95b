// The WIF readers on any text. Where get_private_key_by_wif accepts the text
// as a valid key, get_eos_public_key_by_wif must name that key's public key,
// unless leading "1" characters put zero bytes in front of the 37 that
// get_private_key_by_wif reads (it takes the value, not the length).

#include "Crypto/EosKey.h"
#include "Crypto/uECC.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const SecretBytes key = eos_key::get_private_key_by_wif(text);
    const std::string publicText = eos_key::get_eos_public_key_by_wif(text);

    if (!publicText.empty() && (publicText.size() != 53 || publicText.compare(0, 3, "EOS") != 0))
        abort();
    if (key.empty())
        return 0;
    if (key.size() != 32)
        abort();

    uint8_t derived[64];
    if (!uECC_compute_public_key(key.data(), derived)) {
        if (!publicText.empty())
            abort(); // a public key for a number that is no private key
        return 0;
    }
    if (publicText.empty()) {
        if (text[0] != '1')
            abort();
        return 0;
    }
    const std::vector<unsigned char> named = eos_key::get_public_key_by_eos_pub(publicText);
    if (named.size() != 64 || std::memcmp(named.data(), derived, 64) != 0)
        abort();
    return 0;
}
