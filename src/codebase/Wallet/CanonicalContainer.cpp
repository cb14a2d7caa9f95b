#include "Wallet/CanonicalContainer.h"

#include "Crypto/Cleanse.h"
#include "Wallet/DigestWords.h"
#include "Wallet/PlainJsonCursor.h"

#include <algorithm>
#include <cstring>
#include <limits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr int checksumWords = 8;

// Copies a text when all its characters are plain, those JSON writes as they
// are (printable ASCII but quote and backslash); false otherwise. This is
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

// Where the container text goes: counted only, written at a buffer of the
// length counted, or into a secret text that grows as it must. The walks go
// through the same steps whatever the sink, so the count is the length
// written.
class TextSink {
public:
    TextSink() = default;
    explicit TextSink(char* out)
        : out(out)
    {
    }
    // Sized to sizeHint at once: on a large wallet one resize rather than one
    // a pair.
    TextSink(SecretText& grown, size_t sizeHint)
        : grown(&grown)
    {
        grown.resize(sizeHint);
        out = grown.data();
    }

    template<size_t N> void literal(const char (&text)[N]) { bytes(text, N - 1); }
    void bytes(const char* data, size_t size)
    {
        if (char* at = room(size))
            std::memcpy(at, data, size);
        written += size;
    }
    // A key, a value or a label; a text that needs escapes spoils the sink.
    template<typename Text> void text(const Text& plain)
    {
        const size_t size = size_t(plain.size());
        if (char* at = room(size))
            allPlain &= putPlain(at, plain);
        written += size;
    }
    // Cuts a grown text to what was written.
    void finish()
    {
        if (grown)
            grown->resize(written);
    }

    size_t length() const { return written; }
    bool plain() const { return allPlain; }

private:
    // Where the next size bytes go; null when only counting.
    char* room(size_t size)
    {
        if (grown && written + size > grown->size()) {
            grown->resize(std::max(written + size, grown->size() * 2));
            out = grown->data();
        }
        return out ? out + written : nullptr;
    }

    char* out = nullptr;
    SecretText* grown = nullptr;
    size_t written = 0;
    bool allPlain = true;
};

void walkChecksum(const sha512& digest, TextSink& sink)
{
    sink.literal("{\n    \"checksum\": [\n");
    for (int word = 0; word < checksumWords; ++word) {
        sink.literal("        \"");
        char digits[20];
        size_t count = 0;
        quint64 value = digestWord(digest, word);
        do {
            digits[sizeof digits - ++count] = char('0' + value % 10);
            value /= 10;
        } while (value);
        sink.bytes(digits + sizeof digits - count, count);
        if (word + 1 < checksumWords)
            sink.literal("\",\n");
        else
            sink.literal("\"\n");
    }
    sink.literal("    ],\n");
}

// The map is walked once, since on a large wallet each step to the next pair
// is a cache miss.
void walkKeys(const QMap<QString, SecretText>& keys, TextSink& sink)
{
    sink.literal("    \"keys\": [\n");
    for (auto it = keys.constBegin(); it != keys.constEnd() && sink.plain(); ++it) {
        if (it != keys.constBegin())
            sink.literal(",\n");
        sink.literal("        {\n            \"");
        sink.text(it.key());
        sink.literal("\": \"");
        sink.text(it.value());
        sink.literal("\"\n        }");
    }
    if (!keys.isEmpty())
        sink.literal("\n");
    sink.literal("    ]");
}

void walkLabels(const QMap<QString, QString>& labels, TextSink& sink)
{
    if (labels.isEmpty())
        return;
    sink.literal(",\n    \"labels\": {\n");
    for (auto it = labels.constBegin(); it != labels.constEnd() && sink.plain(); ++it) {
        if (it != labels.constBegin())
            sink.literal(",\n");
        sink.literal("        \"");
        sink.text(it.key());
        sink.literal("\": \"");
        sink.text(it.value());
        sink.literal("\"");
    }
    sink.literal("\n    }");
}

void walkContainer(const plain_keys& plain, TextSink& sink)
{
    walkChecksum(plain.checksum, sink);
    walkKeys(plain.keys, sink);
    walkLabels(plain.labels, sink);
    sink.literal("\n}\n");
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

size_t canonicalContainerLength(const plain_keys& plain)
{
    TextSink counter;
    walkContainer(plain, counter);
    return counter.length();
}

bool writeCanonicalContainer(const plain_keys& plain, char* out)
{
    TextSink writer(out);
    walkContainer(plain, writer);
    return writer.plain();
}

bool writeCanonicalContainer(const plain_keys& plain, SecretText& text)
{
    // Room for keys of the usual lengths, rather than a walk to count them:
    // on a large wallet each step to the next pair is a cache miss.
    text.clear();
    TextSink writer(text, 256 + size_t(plain.keys.size()) * 160);
    walkContainer(plain, writer);
    writer.finish();
    if (writer.plain())
        return true;
    memory_cleanse(text.data(), text.size());
    text.clear();
    return false;
}
