#include "Wallet/SecretJsonContainer.h"

#include "Crypto/Hex.h"

#include "Wallet/DigestWords.h"

#include <QString>

#include <cstring>
#include <limits>

namespace {

constexpr int checksumWords = 8;
// Far below Qt's limit: deeper texts go to Qt, which refuses them or not.
constexpr int depthLimit = 64;

// What the last "checksum" member was: absent, an array, or something else.
struct Checksum {
    bool seen = false;
    bool isArray = false;
    int count = 0;
    quint64 words[checksumWords] = {};
};

class Reader {
public:
    Reader(const char* text, size_t length)
        : at(text)
        , end(text + length)
    {
    }

    bool container(Checksum& checksum, QMap<QString, SecretText>& keys, QMap<QString, QString>& labels);

private:
    void space()
    {
        while (at < end && (*at == ' ' || *at == '\t' || *at == '\n' || *at == '\r'))
            ++at;
    }

    bool take(char c)
    {
        space();
        if (at == end || *at != c)
            return false;
        ++at;
        return true;
    }

    bool peek(char c)
    {
        space();
        return at < end && *at == c;
    }

    bool word(const char* literal)
    {
        const size_t size = std::strlen(literal);
        if (size_t(end - at) < size || std::memcmp(at, literal, size) != 0)
            return false;
        at += size;
        return true;
    }

    bool escape(char& c);
    bool string(SecretText& text);
    bool name(QString& text);
    bool value();
    // A member "n": v; a string v into text, any other read past, leaving
    // text empty.
    bool textMember(QString& member, SecretText& text);
    // "[ v, v ]" or "{ "n": v, "n": v }", each item read by item.
    template<typename Item> bool items(char open, char close, Item item);
    bool checksumArray(Checksum& checksum);
    bool keyObject(QMap<QString, SecretText>& keys);
    bool keyArray(QMap<QString, SecretText>& keys);
    bool labelObject(QMap<QString, QString>& labels);

    const char* at;
    const char* end;
    int depth = 0;
};

// The escapes JSON defines, and a \u of an ASCII unit; Qt takes any other
// character after a backslash as itself, which is left to it.
bool Reader::escape(char& c)
{
    if (at == end)
        return false;
    const char escaped = *at++;
    const char* const from = "\"\\/bfnrt";
    const char* const to = "\"\\/\b\f\n\r\t";
    if (const char* found = escaped ? std::strchr(from, escaped) : nullptr) {
        c = to[found - from];
        return true;
    }
    if (escaped != 'u' || end - at < 4)
        return false;
    int unit = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = hexDigitValue(static_cast<unsigned char>(*at++));
        if (digit < 0)
            return false;
        unit = unit << 4 | digit;
    }
    c = char(unit);
    return unit < 0x80;
}

// A string of printable ASCII and escapes; a raw control character or any
// byte above 0x7e is left to Qt.
bool Reader::string(SecretText& text)
{
    if (!take('"'))
        return false;
    text.clear();
    while (at < end) {
        char c = *at++;
        if (c == '"')
            return true;
        if (c == '\\') {
            if (!escape(c))
                return false;
        } else if (uchar(c) < 0x20 || uchar(c) > 0x7e) {
            return false;
        }
        text.push_back(c);
    }
    return false;
}

bool Reader::name(QString& text)
{
    SecretText bytes;
    if (!string(bytes))
        return false;
    text = QString::fromLatin1(bytes.data(), int(bytes.size()));
    return true;
}

// Any value but a number.
bool Reader::value()
{
    space();
    if (at == end)
        return false;
    SecretText skipped;
    switch (*at) {
    case '"':
        return string(skipped);
    case '[':
        return items('[', ']', [this] { return value(); });
    case '{':
        return items('{', '}', [this] {
            QString ignored;
            return name(ignored) && take(':') && value();
        });
    default:
        return word("true") || word("false") || word("null");
    }
}

bool Reader::textMember(QString& member, SecretText& text)
{
    text.clear();
    if (!name(member) || !take(':'))
        return false;
    return peek('"') ? string(text) : value();
}

template<typename Item> bool Reader::items(char open, char close, Item item)
{
    if (!take(open) || ++depth > depthLimit)
        return false;
    if (!peek(close)) {
        do {
            if (!item())
                return false;
        } while (take(','));
    }
    --depth;
    return take(close);
}

// Decimal digits, read as QString::toULongLong reads them (0 when the value
// does not fit, or when there are none); any other text is left to Qt.
bool digitsOf(const SecretText& text, quint64& value)
{
    value = 0;
    bool overflow = false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        const unsigned digit = unsigned(c - '0');
        overflow |= value > (std::numeric_limits<quint64>::max() - digit) / 10;
        value = value * 10 + digit;
    }
    if (overflow)
        value = 0;
    return true;
}

bool Reader::checksumArray(Checksum& checksum)
{
    checksum = Checksum();
    checksum.seen = true;
    checksum.isArray = true;
    return items('[', ']', [this, &checksum] {
        if (!peek('"')) {
            // Not a string: the word reads as 0.
            ++checksum.count;
            return value();
        }
        SecretText text;
        quint64 word = 0;
        if (!string(text) || !digitsOf(text, word))
            return false;
        if (checksum.count < checksumWords)
            checksum.words[checksum.count] = word;
        ++checksum.count;
        return true;
    });
}

// One key object: its member with the smallest name, the last one given
// under that name, the value of a non-string reading as the empty text.
bool Reader::keyObject(QMap<QString, SecretText>& keys)
{
    QString smallest;
    SecretText wif;
    bool any = false;
    const bool read = items('{', '}', [&] {
        QString publicKey;
        SecretText text;
        if (!textMember(publicKey, text))
            return false;
        if (!any || publicKey <= smallest) {
            smallest = publicKey;
            wif = text;
            any = true;
        }
        return true;
    });
    if (read && any)
        keys.insert(smallest, wif);
    return read;
}

bool Reader::keyArray(QMap<QString, SecretText>& keys)
{
    keys.clear();
    return items('[', ']', [this, &keys] { return peek('{') ? keyObject(keys) : value(); });
}

bool Reader::labelObject(QMap<QString, QString>& labels)
{
    labels.clear();
    return items('{', '}', [this, &labels] {
        QString publicKey;
        SecretText text;
        if (!textMember(publicKey, text))
            return false;
        labels.insert(publicKey, QString::fromLatin1(text.data(), int(text.size())));
        return true;
    });
}

bool Reader::container(Checksum& checksum, QMap<QString, SecretText>& keys, QMap<QString, QString>& labels)
{
    const bool read = items('{', '}', [&] {
        QString member;
        if (!name(member) || !take(':'))
            return false;
        // A member given again replaces what it gave before.
        if (member == "checksum") {
            if (peek('['))
                return checksumArray(checksum);
            checksum = Checksum();
            return value();
        }
        if (member == "keys") {
            if (peek('['))
                return keyArray(keys);
            keys.clear();
            return value();
        }
        if (member == "labels") {
            if (peek('{'))
                return labelObject(labels);
            labels.clear();
            return value();
        }
        return value();
    });
    space();
    return read && at == end;
}

} // namespace

bool readSecretJsonContainer(const char* text, size_t length, plain_keys& plain)
{
    Checksum checksum;
    QMap<QString, SecretText> keys;
    QMap<QString, QString> labels;
    if (!Reader(text, length).container(checksum, keys, labels))
        return false;
    if (checksum.isArray) {
        for (int i = 0; i < checksum.count && i < checksumWords; ++i)
            setDigestWord(plain.checksum, i, checksum.words[i]);
    }
    for (auto it = keys.constBegin(); it != keys.constEnd(); ++it)
        plain.keys.insert(it.key(), it.value());
    for (auto it = labels.constBegin(); it != labels.constEnd(); ++it)
        plain.labels.insert(it.key(), it.value());
    return true;
}
