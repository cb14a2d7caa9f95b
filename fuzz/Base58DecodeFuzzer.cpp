// b58tobin on any text into any width, and the round trip through b58enc of
// any bytes. The first input byte picks the width; the rest is the text.

#include "Crypto/Base58.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void decodeAnyText(const std::string& text, size_t width)
{
    std::vector<uint8_t> narrow(width + 1, 0xA5);
    size_t narrowSize = width;
    const bool fits = b58tobin(narrow.data(), &narrowSize, text.data(), text.size());
    if (narrow[width] != 0xA5)
        abort(); // wrote past the width it was given

    // A value that fits a width fits any wider one, right-aligned.
    std::vector<uint8_t> wide(width + 8, 0);
    size_t wideSize = wide.size();
    const bool fitsWide = b58tobin(wide.data(), &wideSize, text.data(), text.size());
    if (fits && !fitsWide)
        abort();
    if (fits && std::memcmp(wide.data() + 8, narrow.data(), width) != 0)
        abort();
}

void roundTrip(const uint8_t* data, size_t size)
{
    size_t textSize = 0;
    char none = 0;
    if (b58enc(&none, &textSize, data, size) || textSize == 0)
        abort(); // a zero-sized buffer never holds the terminator
    std::string text(textSize, '\0');
    size_t written = textSize;
    if (!b58enc(&text[0], &written, data, size) || written != textSize)
        abort();

    std::vector<uint8_t> back(size);
    size_t backSize = size;
    if (!b58tobin(back.data(), &backSize, text.c_str(), 0) || backSize != size)
        abort();
    if (size && std::memcmp(back.data(), data, size) != 0)
        abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t width = data[0] % 80;
    decodeAnyText(std::string(reinterpret_cast<const char*>(data) + 1, size - 1), width);
    roundTrip(data + 1, size - 1);
    return 0;
}
