/*
 * Measures how long JSON bytes would be once indented, in one pass that checks the syntax as it
 * goes. Reader::read drives the pass and keeps the open brackets on a stack of its own instead of
 * recursing. The token methods move at forward and add the same number of bytes to compact, while
 * read and element add the line breaks and spaces to indent. The first refusal ends the pass with
 * nothing.
 */
#include "ui/JsonSize.h"

#include <cctype>
#include <cstring>
#include <vector>

namespace {

// Holds pointers into the caller's bytes, which must outlive it, and reads them once: at and the
// counts are not set back after read().
class Reader {
public:
    explicit Reader(const QByteArray& json)
        : at(reinterpret_cast<const unsigned char*>(json.constData()))
        , end(at + json.size())
    {
    }

    std::optional<qint64> read();

private:
    void space()
    {
        while (at < end && (*at == ' ' || *at == '\t' || *at == '\n' || *at == '\r'))
            ++at;
    }
    // Moves on only when the character matches, so a caller can try one character after another at
    // the same place.
    bool take(char c)
    {
        if (at < end && *at == c) {
            ++at;
            ++compact;
            return true;
        }
        return false;
    }
    bool digits()
    {
        const unsigned char* start = at;
        while (at < end && *at >= '0' && *at <= '9')
            ++at;
        compact += at - start;
        return at > start;
    }
    bool string();
    bool utf8();
    bool number();
    bool word(const char* text);
    bool scalar();
    // A member's name and colon, or an array's nothing, then the counting
    // of the value as one inside the innermost container.
    bool element();

    const unsigned char* at;
    const unsigned char* end;
    qint64 compact = 0;
    qint64 indent = 0;
    // The opening brackets of the containers not yet closed, innermost last. The size is the
    // nesting level, and the last one decides which bracket may close and whether elements need
    // names.
    std::vector<char> open;
};

bool Reader::utf8()
{
    const unsigned char lead = *at;
    int more = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // The ranges follow UTF-8: C0 and C1 could only start overlong forms, the second byte after E0
    // or F0 is raised for the same reason, ED stops before the surrogates and F4 at U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        more = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        more = 2;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        more = 3;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return false;
    }
    // The character needs more + 1 bytes: after E2, where more is 2, at least three must be left.
    if (end - at <= more || at[1] < low || at[1] > high)
        return false;
    for (int i = 2; i <= more; ++i) {
        if ((at[i] & 0xC0) != 0x80)
            return false;
    }
    at += more + 1;
    compact += more + 1;
    return true;
}

bool Reader::string()
{
    if (!take('"'))
        return false;
    while (at < end) {
        const unsigned char c = *at;
        if (c == '"') {
            ++at;
            ++compact;
            return true;
        }
        if (c >= 0x80) {
            if (!utf8())
                return false;
            continue;
        }
        if (c == '\\') {
            if (end - at < 2)
                return false;
            const unsigned char escaped = at[1];
            if (escaped == 'u') {
                if (end - at < 6)
                    return false;
                for (int i = 2; i < 6; ++i) {
                    if (!isxdigit(at[i]))
                        return false;
                }
                at += 6;
                compact += 6;
                continue;
            }
            at += 2;
            compact += 2;
            continue;
        }
        ++at;
        ++compact;
    }
    return false;
}

bool Reader::number()
{
    take('-');
    // A zero stands alone. In [012] the 0 is taken as the number, and read() then refuses the 1
    // because neither a comma nor a bracket follows.
    if (!take('0') && !(at < end && *at >= '1' && *at <= '9' && digits()))
        return false;
    // The result of digits() is dropped on purpose, so 1. passes; an exponent without digits does
    // not.
    if (take('.'))
        digits();
    if (take('e') || take('E')) {
        if (!take('+'))
            take('-');
        if (!digits())
            return false;
    }
    return true;
}

bool Reader::word(const char* text)
{
    const qsizetype length = qsizetype(strlen(text));
    if (end - at < length || memcmp(at, text, size_t(length)) != 0)
        return false;
    at += length;
    compact += length;
    return true;
}

bool Reader::scalar()
{
    if (at >= end)
        return false;
    switch (*at) {
    case '"':
        return string();
    case 't':
        return word("true");
    case 'f':
        return word("false");
    case 'n':
        return word("null");
    default:
        return number();
    }
}

bool Reader::element()
{
    space();
    if (open.back() == '{') {
        if (!string())
            return false;
        space();
        if (!take(':'))
            return false;
        space();
    }
    // The line of the element itself, indented by the number of open containers. {"a":1} has 7
    // compact bytes, 2 for the line of the closing brace and 6 for the member, 15 in all.
    indent += 4 * qint64(open.size()) + 2;
    return true;
}

std::optional<qint64> Reader::read()
{
    space();
    if (at >= end || (*at != '{' && *at != '['))
        return std::nullopt;
    while (true) {
        // A value is expected here.
        space();
        if (at < end && (*at == '{' || *at == '[')) {
            if (open.size() >= size_t(maxJsonDepth))
                return std::nullopt;
            // Counted before the push, because the closing bracket stands at the level of the
            // container's parent.
            indent += 4 * qint64(open.size()) + 2;
            open.push_back(char(*at));
            ++at;
            ++compact;
            space();
            const char close = open.back() == '{' ? '}' : ']';
            // An empty container closes here and falls through to the code after a value.
            // Otherwise element() reads up to the first value and the loop starts again on it.
            if (!take(close)) {
                if (!element())
                    return std::nullopt;
                continue;
            }
            open.pop_back();
        } else if (!scalar()) {
            return std::nullopt;
        }
        // The value has ended: the next element, or the containers that
        // close after it.
        while (true) {
            space();
            // With the top value closed only whitespace may follow, and space() has already passed
            // it.
            if (open.empty())
                return at == end ? std::optional<qint64>(compact + indent) : std::nullopt;
            if (take(',')) {
                // After a trailing comma, as in [1,], element() succeeds for an array, and the
                // next round refuses the bracket as a value.
                if (!element())
                    return std::nullopt;
                break;
            }
            if (!take(open.back() == '{' ? '}' : ']'))
                return std::nullopt;
            open.pop_back();
        }
    }
}

} // namespace

std::optional<qint64> indentedLength(const QByteArray& json)
{
    return Reader(json).read();
}
