#pragma once

#include "Crypto/SecretBytes.h"

#include <QString>

#include <cstddef>
#include <cstring>
#include <limits>

// The texts Ferrowick writes in Qt's indented JSON layout without a JSON
// document (wallet containers, the saved passwords), read back the same way:
// a cursor over literals, texts that need no escape, and decimal digits.

// A UTF-16 unit JSON writes as itself inside a string: printable ASCII but
// the quote and the backslash. No branch on the unit: the texts are secret.
inline bool isPlainJsonUnit(ushort c)
{
    return (c >= 0x20) & (c <= 0x7e) & (c != '"') & (c != '\\');
}

class PlainJsonCursor {
public:
    PlainJsonCursor(const char* text, size_t length)
        : at(text)
        , end(text + length)
    {
    }

    bool literal(const char* expected)
    {
        const size_t size = std::strlen(expected);
        if (size_t(end - at) < size || std::memcmp(at, expected, size) != 0)
            return false;
        at += size;
        return true;
    }

    // The characters up to the next quote, when all of them are plain.
    bool plainText(QString& text)
    {
        const char* const begin = at;
        if (!plainRun())
            return false;
        text = QString::fromLatin1(begin, int(at - begin));
        return true;
    }

    // Likewise into a secret text, with no QString on the way.
    bool plainText(SecretText& text)
    {
        const char* const begin = at;
        if (!plainRun())
            return false;
        text.assign(begin, at);
        return true;
    }

    // Decimal digits read as QString::toULongLong reads them: 0 when the
    // value does not fit in 64 bits.
    bool digits(quint64& value)
    {
        const char* begin = at;
        bool overflow = false;
        value = 0;
        for (; at < end && *at >= '0' && *at <= '9'; ++at) {
            const unsigned digit = unsigned(*at - '0');
            if (value > (std::numeric_limits<quint64>::max() - digit) / 10)
                overflow = true;
            else
                value = value * 10 + digit;
        }
        if (overflow)
            value = 0;
        return at > begin;
    }

    bool atEnd() const { return at == end; }

private:
    // Moves past the plain characters; true when a quote follows them.
    bool plainRun()
    {
        while (at < end && isPlainJsonUnit(uchar(*at)))
            ++at;
        return at < end && *at == '"';
    }

    const char* at;
    const char* end;
};
