#include "Wallet/CanonicalContainer.h"

#include "Wallet/DigestWords.h"
#include "Wallet/PlainJsonCursor.h"

#include <cstring>
#include <limits>
#include <string>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr int checksumWords = 8;

// The characters JSON writes as they are: printable ASCII but quote and
// backslash.
template<size_t N> void append(SecretText& text, const char (&literal)[N])
{
    text.insert(text.end(), literal, literal + N - 1);
}

template<size_t N> char* put(char* out, const char (&literal)[N])
{
    std::memcpy(out, literal, N - 1);
    return out + N - 1;
}

// Copies a text when all its characters are plain; false otherwise. This is
// the inner loop of every save: eight characters at a time where SSE2 is
// there (on every x86-64), tested without a branch.
bool putPlain(char*& out, const QString& plain)
{
    const ushort* in = reinterpret_cast<const ushort*>(plain.constData());
    const int size = plain.size();
    int i = 0;
    bool allPlain = true;
#ifdef __SSE2__
    const __m128i space = _mm_set1_epi16(0x20);
    const __m128i span = _mm_set1_epi16(0x7e - 0x20);
    const __m128i quote = _mm_set1_epi16('"');
    const __m128i backslash = _mm_set1_epi16('\\');
    __m128i bad = _mm_setzero_si128();
    for (; i + 8 <= size; i += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        // Above the span once shifted (wrapping below 0x20): not printable.
        bad = _mm_or_si128(bad, _mm_subs_epu16(_mm_sub_epi16(units, space), span));
        bad = _mm_or_si128(bad, _mm_or_si128(_mm_cmpeq_epi16(units, quote), _mm_cmpeq_epi16(units, backslash)));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(units, units));
    }
    allPlain = _mm_movemask_epi8(_mm_cmpeq_epi8(bad, _mm_setzero_si128())) == 0xffff;
#endif
    for (; i < size; ++i) {
        allPlain &= isPlainJsonUnit(in[i]);
        out[i] = char(in[i]);
    }
    out += size;
    return allPlain;
}

// Likewise for a secret text's bytes, sixteen at a time: a byte above 0x7e
// (UTF-8 of anything but ASCII) is no plain unit.
bool putPlain(char*& out, const SecretText& plain)
{
    const char* in = plain.data();
    const size_t size = plain.size();
    size_t i = 0;
    bool allPlain = true;
#ifdef __SSE2__
    // Compared as signed bytes, those above 0x7f are negative: below the span.
    const __m128i belowSpan = _mm_set1_epi8(0x1f);
    const __m128i aboveSpan = _mm_set1_epi8(0x7f);
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    __m128i good = _mm_set1_epi8(-1);
    for (; i + 16 <= size; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i printable = _mm_and_si128(_mm_cmpgt_epi8(bytes, belowSpan), _mm_cmplt_epi8(bytes, aboveSpan));
        const __m128i escaped = _mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash));
        good = _mm_and_si128(good, _mm_andnot_si128(escaped, printable));
    }
    allPlain = _mm_movemask_epi8(good) == 0xffff;
#endif
    for (; i < size; ++i)
        allPlain &= isPlainJsonUnit(uchar(in[i]));
    // An empty vector may have no buffer at all.
    if (size)
        std::memcpy(out, in, size);
    out += size;
    return allPlain;
}

constexpr char pairSeparator[] = ",\n";
constexpr char pairOpen[] = "        {\n            \"";
constexpr char pairMiddle[] = "\": \"";
constexpr char pairClose[] = "\"\n        }";

constexpr char labelOpen[] = "        \"";

// One label, "name": "text", after a separator unless it is the first.
bool appendLabel(SecretText& text, bool first, const QString& publicKey, const QString& label)
{
    const size_t start = text.size();
    const size_t fixed = (first ? 0 : sizeof pairSeparator - 1) + sizeof labelOpen + sizeof pairMiddle - 2 + 1;
    text.resize(start + fixed + size_t(publicKey.size()) + size_t(label.size()));
    char* out = text.data() + start;
    if (!first)
        out = put(out, pairSeparator);
    out = put(out, labelOpen);
    const bool keyPlain = putPlain(out, publicKey);
    out = put(out, pairMiddle);
    const bool labelPlain = putPlain(out, label);
    *out = '"';
    return keyPlain && labelPlain;
}

// One pair, after a separator unless it is the first; the text grows once.
bool appendPair(SecretText& text, bool first, const QString& publicKey, const SecretText& wif)
{
    const size_t start = text.size();
    const size_t fixed =
        (first ? 0 : sizeof pairSeparator - 1) + sizeof pairOpen + sizeof pairMiddle + sizeof pairClose - 3;
    text.resize(start + fixed + size_t(publicKey.size()) + wif.size());
    char* out = text.data() + start;
    if (!first)
        out = put(out, pairSeparator);
    out = put(out, pairOpen);
    const bool keyPlain = putPlain(out, publicKey);
    out = put(out, pairMiddle);
    const bool wifPlain = putPlain(out, wif);
    put(out, pairClose);
    return keyPlain && wifPlain;
}

bool readChecksum(PlainJsonCursor& text, sha512& digest)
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

// The keys array up to its closing bracket.
bool readKeys(PlainJsonCursor& text, QMap<QString, SecretText>& keys)
{
    if (!text.literal("    \"keys\": [\n"))
        return false;
    if (text.literal("    ]"))
        return true;
    do {
        QString publicKey;
        SecretText wif;
        if (!text.literal("        {\n            \"") || !text.plainText(publicKey) || !text.literal("\": \"") ||
            !text.plainText(wif) || !text.literal("\"\n        }"))
            return false;
        // Packer writes the pairs in ascending order, so each goes at the end.
        keys.insert(keys.constEnd(), publicKey, wif);
    } while (text.literal(",\n"));
    return text.literal("\n    ]");
}

// The labels object, when there is one, and the end of the container. The
// names must come in strictly ascending order, as the writer puts them: any
// other order is left to a JSON document, which settles repeated names its
// own way.
bool readLabelsAndEnd(PlainJsonCursor& text, QMap<QString, QString>& labels)
{
    if (text.literal("\n}\n"))
        return true;
    if (!text.literal(",\n    \"labels\": {\n"))
        return false;
    do {
        QString publicKey;
        QString label;
        if (!text.literal("        \"") || !text.plainText(publicKey) || !text.literal("\": \"") ||
            !text.plainText(label) || !text.literal("\""))
            return false;
        if (!labels.isEmpty() && !((labels.constEnd() - 1).key() < publicKey))
            return false;
        labels.insert(labels.constEnd(), publicKey, label);
    } while (text.literal(",\n"));
    return text.literal("\n    }\n}\n");
}

} // namespace

bool readCanonicalContainer(const char* text, size_t length, plain_keys& plain)
{
    PlainJsonCursor cursor(text, length);
    sha512 checksum;
    QMap<QString, SecretText> keys;
    QMap<QString, QString> labels;
    if (!readChecksum(cursor, checksum) || !readKeys(cursor, keys) || !readLabelsAndEnd(cursor, labels) ||
        !cursor.atEnd())
        return false;
    plain.checksum = checksum;
    for (auto it = labels.constBegin(); it != labels.constEnd(); ++it)
        plain.labels.insert(it.key(), it.value());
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
        const std::string digits = std::to_string(digestWord(plain.checksum, word));
        text.insert(text.end(), digits.begin(), digits.end());
        if (word + 1 < checksumWords)
            append(text, "\",\n");
        else
            append(text, "\"\n");
    }
    append(text, "    ],\n    \"keys\": [\n");
    for (auto it = plain.keys.constBegin(); it != plain.keys.constEnd(); ++it) {
        if (!appendPair(text, it == plain.keys.constBegin(), it.key(), it.value())) {
            text.clear();
            return false;
        }
    }
    if (!plain.keys.isEmpty())
        append(text, "\n");
    append(text, "    ]");
    if (!plain.labels.isEmpty()) {
        append(text, ",\n    \"labels\": {\n");
        for (auto it = plain.labels.constBegin(); it != plain.labels.constEnd(); ++it) {
            if (!appendLabel(text, it == plain.labels.constBegin(), it.key(), it.value())) {
                text.clear();
                return false;
            }
        }
        append(text, "\n    }");
    }
    append(text, "\n}\n");
    return true;
}
