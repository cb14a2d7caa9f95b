/*
 * Writes JSON piece by piece into one byte buffer, with no tree of values in between. Each value
 * or name first passes through beforeValue, which uses the stack of open containers and the
 * pending-name flag to choose comma, line break and indent. Calls must nest properly: every end
 * matches a begin, and in an object a name comes before each value.
 */
#include "Chain/IndentedJson.h"

#include <cstring>

namespace {

const char hexDigits[] = "0123456789abcdef";

// Whether any of the eight bytes is a control character, '"' or '\\': a
// long text such as a packed transaction's hexadecimal is scanned eight
// bytes a step. Bytes from 0x80 up, of UTF-8 sequences, need no escape.
bool needsEscape(const char* at)
{
    constexpr uint64_t ones = 0x0101010101010101ULL;
    constexpr uint64_t highs = 0x8080808080808080ULL;
    uint64_t w;
    // Copied because the text may start at any address, not just one aligned for a 64-bit read.
    std::memcpy(&w, at, sizeof w);
    // Subtracting n sets a byte's top bit when the byte is below n: 0x0A - 0x20 gives 0xEA, while
    // 0x41 - 0x20 gives 0x21. The ~x drops bytes that had the top bit already. A borrow into the
    // next byte can only follow a real hit, so the yes or no answer stays exact.
    const auto anyBelow = [](uint64_t x, uint64_t n) { return (x - ones * n) & ~x & highs; };
    // The XOR turns a matching byte into 0, the one value below 1.
    return (anyBelow(w, 0x20) | anyBelow(w ^ (ones * '"'), 1) | anyBelow(w ^ (ones * '\\'), 1)) != 0;
}

} // namespace

void IndentedJson::indent(size_t levels)
{
    out.append(int(4 * levels), ' ');
}

void IndentedJson::beforeValue()
{
    // A value after its name stays on that line and needs no comma, as name() already placed both.
    if (afterName) {
        afterName = false;
        return;
    }
    if (filled.empty())
        return;
    // The first entry adds no line break because the opening bracket wrote one.
    out += filled.back() ? ",\n" : "";
    filled.back() = true;
    indent(filled.size());
}

void IndentedJson::name(std::string_view member)
{
    beforeValue();
    quoted(member);
    out += ": ";
    afterName = true;
}

void IndentedJson::beginObject()
{
    beforeValue();
    out += "{\n";
    filled.push_back(false);
}

void IndentedJson::beginArray()
{
    beforeValue();
    out += "[\n";
    filled.push_back(false);
}

void IndentedJson::endObject()
{
    // An empty object already has its line break from beginObject, so it comes out as "{", a line
    // break and "}".
    if (filled.back())
        out += '\n';
    // Popped before indenting, so the closing brace lines up with the line that opened the object.
    filled.pop_back();
    indent(filled.size());
    out += '}';
}

void IndentedJson::endArray()
{
    if (filled.back())
        out += '\n';
    filled.pop_back();
    indent(filled.size());
    out += ']';
}

void IndentedJson::string(std::string_view text)
{
    beforeValue();
    quoted(text);
}

void IndentedJson::quoted(std::string_view text)
{
    out += '"';
    // Runs that need no escape go in whole.
    size_t run = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        while (i + 8 <= text.size() && !needsEscape(text.data() + i))
            i += 8;
        // The skip can land exactly on the end: eight plain characters leave i at 8, and text[8]
        // must not be read.
        if (i == text.size())
            break;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        // Writes the plain characters since the last escape. For ab"c, "ab" goes out here, run
        // becomes 3, and the final append writes "c".
        out.append(text.data() + run, int(i - run));
        run = i + 1;
        out += '\\';
        switch (c) {
        case '"':
            out += '"';
            break;
        case '\\':
            out += '\\';
            break;
        case '\b':
            out += 'b';
            break;
        case '\f':
            out += 'f';
            break;
        case '\n':
            out += 'n';
            break;
        case '\r':
            out += 'r';
            break;
        case '\t':
            out += 't';
            break;
        default:
            out += "u00";
            out += hexDigits[c >> 4];
            out += hexDigits[c & 15];
        }
    }
    out.append(text.data() + run, int(text.size() - run));
    out += '"';
}

void IndentedJson::string(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    string(std::string_view(utf8.constData(), size_t(utf8.size())));
}

void IndentedJson::hexString(const uint8_t* bytes, size_t size)
{
    beforeValue();
    // Taken after beforeValue, which may itself append to out.
    const int start = out.size();
    // Two digits a byte plus two quotes: 3 bytes add 8 characters, filled in place below.
    out.resize(start + int(2 * size) + 2);
    char* at = out.data() + start;
    *at++ = '"';
    for (size_t i = 0; i < size; ++i) {
        *at++ = hexDigits[bytes[i] >> 4];
        *at++ = hexDigits[bytes[i] & 15];
    }
    *at = '"';
}

void IndentedJson::number(int64_t value)
{
    beforeValue();
    out += QByteArray::number(qlonglong(value));
}

QByteArray IndentedJson::finish()
{
    out += '\n';
    // The buffer is moved out rather than copied, so this is the writer's last call.
    return std::move(out);
}
