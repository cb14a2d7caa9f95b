// The readers of "EOS" public-key texts on any text: a compressed key of 33
// bytes and a point whose x is the compressed key's and whose y has the
// parity its first byte names.

#include "Crypto/EosKey.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<unsigned char> compressed = eos_key::get_public_key_char(text);
    const std::vector<unsigned char> point = eos_key::get_public_key_by_eos_pub(text);

    if (compressed.empty() != point.empty())
        abort();
    if (compressed.empty())
        return 0;
    if (compressed.size() != 33 || point.size() != 64)
        abort();
    if (std::memcmp(point.data(), compressed.data() + 1, 32) != 0)
        abort();
    if ((point[63] & 1) != (compressed[0] & 1))
        abort();
    return 0;
}
