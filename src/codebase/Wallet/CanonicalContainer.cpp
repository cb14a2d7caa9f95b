#include "Wallet/CanonicalContainer.h"

#include "Wallet/DigestWords.h"

#include <cstring>
#include <limits>
#include <string>

namespace {

constexpr int checksumWords = 8;

// The characters JSON writes as they are: printable ASCII but quote and
// backslash.
bool isPlain(QChar c)
{
    return c.unicode() >= 0x20 && c.unicode() <= 0x7e && c != '"' && c != '\\';
}

void append(SecretText& text, const char* literal)
{
    text.insert(text.end(), literal, literal + std::strlen(literal));
}

// Appends a text when all its characters are plain; false otherwise, with
// part of it appended.
bool appendPlain(SecretText& text, const QString& plain)
{
    const size_t start = text.size();
    text.resize(start + size_t(plain.size()));
    char* out = text.data() + start;
    for (const QChar c : plain) {
        if (!isPlain(c))
            return false;
        *out++ = char(c.unicode());
    }
    return true;
}

bool appendPair(SecretText& text, const QString& publicKey, const QString& wif)
{
    append(text, "        {\n            \"");
    if (!appendPlain(text, publicKey))
        return false;
    append(text, "\": \"");
    if (!appendPlain(text, wif))
        return false;
    append(text, "\"\n        }");
    return true;
}

class Cursor {
public:
    Cursor(const char* text, size_t length)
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
        const char* begin = at;
        while (at < end && isPlain(QChar::fromLatin1(*at)))
            ++at;
        if (at == end || *at != '"')
            return false;
        text = QString::fromLatin1(begin, int(at - begin));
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
    const char* at;
    const char* end;
};

bool readChecksum(Cursor& text, sha512& digest)
{
    if (!text.literal("{\n    \"checksum\": [\n"))
        return false;
    for (int word = 0; word < checksumWords; ++word) {
        quint64 value = 0;
        if (!text.literal("        \"") || !text.digits(value) ||
            !text.literal(word + 1 < checksumWords ? "\",\n" : "\"\n"))
            return false;
        setDigestWord(digest, word, value);
    }
    return text.literal("    ],\n");
}

bool readKeys(Cursor& text, QMap<QString, QString>& keys)
{
    if (!text.literal("    \"keys\": [\n"))
        return false;
    if (text.literal("    ]\n}\n"))
        return true;
    do {
        QString publicKey;
        QString wif;
        if (!text.literal("        {\n            \"") || !text.plainText(publicKey) || !text.literal("\": \"") ||
            !text.plainText(wif) || !text.literal("\"\n        }"))
            return false;
        // Packer writes the pairs in ascending order, so each goes at the end.
        keys.insert(keys.constEnd(), publicKey, wif);
    } while (text.literal(",\n"));
    return text.literal("\n    ]\n}\n");
}

} // namespace

bool readCanonicalContainer(const char* text, size_t length, plain_keys& plain)
{
    Cursor cursor(text, length);
    sha512 checksum;
    QMap<QString, QString> keys;
    if (!readChecksum(cursor, checksum) || !readKeys(cursor, keys) || !cursor.atEnd())
        return false;
    plain.checksum = checksum;
    if (plain.keys.isEmpty()) {
        plain.keys = keys;
    } else {
        for (auto it = keys.constBegin(); it != keys.constEnd(); ++it)
            plain.keys.insert(it.key(), it.value());
    }
    return true;
}

bool writeCanonicalContainer(const plain_keys& plain, SecretText& text)
{
    // Room for keys of the usual lengths; the map is walked once, since on a
    // large wallet each step to the next pair is a cache miss.
    text.clear();
    text.reserve(256 + size_t(plain.keys.size()) * 160);
    append(text, "{\n    \"checksum\": [\n");
    for (int word = 0; word < checksumWords; ++word) {
        append(text, "        \"");
        append(text, std::to_string(digestWord(plain.checksum, word)).c_str());
        append(text, word + 1 < checksumWords ? "\",\n" : "\"\n");
    }
    append(text, "    ],\n    \"keys\": [\n");
    for (auto it = plain.keys.constBegin(); it != plain.keys.constEnd(); ++it) {
        if (it != plain.keys.constBegin())
            append(text, ",\n");
        if (!appendPair(text, it.key(), it.value())) {
            text.clear();
            return false;
        }
    }
    if (!plain.keys.isEmpty())
        append(text, "\n");
    append(text, "    ]\n}\n");
    return true;
}
