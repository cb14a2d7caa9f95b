// Utils::convertHexStrToBytes on any characters: one byte per pair, and the
// lower-case text of any bytes reads back as those bytes.

#include "Chain/Utils.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<unsigned char> input(data, data + size);
    if (Utils::convertHexStrToBytes(input).size() != size / 2)
        abort();

    const std::vector<unsigned char> text = Utils::convertBytesToHexStr(input);
    if (text.size() != 2 * size || Utils::convertHexStrToBytes(text) != input)
        abort();
    std::vector<unsigned char> upper = text;
    for (unsigned char& c : upper) {
        if (c >= 'a')
            c = static_cast<unsigned char>(c - 'a' + 'A');
    }
    if (Utils::convertHexStrToBytes(upper) != input)
        abort();
    return 0;
}
