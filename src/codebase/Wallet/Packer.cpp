/*
 * Turns a wallet's checksum, keys and labels into JSON text and back. Both directions try the
 * direct container code first and use Qt's JSON classes only when that declines. On the Qt route
 * the object holds "checksum" as eight decimal strings, "keys" as an array of one-member objects
 * from public key to WIF, and "labels" when there are any. Unpacking reports no error: a part that
 * is missing or of the wrong type leaves its field as the caller passed it.
 */
#include "Wallet/Packer.h"

#include "Wallet/CanonicalContainer.h"
#include "Wallet/DigestWords.h"
#include "Wallet/SecretJsonContainer.h"
#include "Wallet/SecretStrings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr int checksumWords = 8;

void unpackChecksum(const QJsonValue& checksum, sha512& digest)
{
    if (!checksum.isArray())
        return;
    const QJsonArray words = checksum.toArray();
    const int count = std::min(int(words.size()), checksumWords);
    for (int i = 0; i < count; ++i) {
        bool ok = false;
        const quint64 value = words.at(i).toString().toULongLong(&ok, 10);
        // A text that is no decimal number, or exceeds 64 bits, sets its word to zero. Words
        // beyond the eighth are ignored, and with fewer than eight the remaining words stay
        // untouched.
        setDigestWord(digest, i, ok ? value : 0);
    }
}

void unpackKeys(const QJsonValue& keys, QMap<QString, SecretText>& pairs)
{
    if (!keys.isArray())
        return;
    for (const QJsonValue& element : keys.toArray()) {
        const QJsonObject pair = element.toObject();
        if (pair.isEmpty())
            continue;
        QString wif = pair.begin().value().toString();
        // A QJsonObject keeps its members in name order. The pairs of a
        // container come in ascending order, so the end is where each one
        // goes; the map checks that hint and searches when it is wrong.
        pairs.insert(pairs.constEnd(), pair.begin().key(), secretUtf8(wif));
        cleanseString(wif);
    }
}

void unpackLabels(const QJsonValue& labels, QMap<QString, QString>& texts)
{
    const QJsonObject byKey = labels.toObject();
    for (auto it = byKey.begin(); it != byKey.end(); ++it)
        texts.insert(it.key(), it.value().toString());
}

} // namespace

SecretText Packer::pack(const plain_keys& plain)
{
    SecretText direct;
    if (writeCanonicalContainer(plain, direct))
        return direct;
    QJsonArray checksum;
    // Written as strings because a JSON number read as a double is exact only up to 2^53, while a
    // word uses all 64 bits.
    for (int i = 0; i < checksumWords; ++i)
        checksum.append(QString::number(digestWord(plain.checksum, i)));
    QJsonArray keys;
    for (auto it = plain.keys.constBegin(); it != plain.keys.constEnd(); ++it) {
        QString wif = plainQString(it.value());
        keys.append(QJsonObject {{it.key(), wif}});
        cleanseString(wif);
    }
    QJsonObject container {{"checksum", checksum}, {"keys", keys}};
    if (!plain.labels.isEmpty()) {
        QJsonObject labels;
        for (auto it = plain.labels.constBegin(); it != plain.labels.constEnd(); ++it)
            labels.insert(it.key(), it.value());
        container.insert("labels", labels);
    }
    QByteArray text = QJsonDocument(container).toJson();
    SecretText packed(text.constBegin(), text.constEnd());
    cleanseString(text);
    return packed;
}

void Packer::unpack(const SecretText& bytes, plain_keys& plain)
{
    // Only the text before the first zero byte is parsed: "{}" followed by 14 zero bytes has
    // length 2. Without a zero byte the whole input counts.
    const void* zero = bytes.empty() ? nullptr : std::memchr(bytes.data(), '\0', bytes.size());
    const auto length = zero ? static_cast<const char*>(zero) - bytes.data() : std::ptrdiff_t(bytes.size());
    // No container of ours comes near this; a larger text is no JSON Qt can hold.
    if (length > std::numeric_limits<int>::max())
        return;
    if (readCanonicalContainer(bytes.data(), size_t(length), plain) ||
        readSecretJsonContainer(bytes.data(), size_t(length), plain))
        return;
    // This wraps the caller's bytes without copying them, so bytes must outlive the parsing.
    const QByteArray text = QByteArray::fromRawData(bytes.data(), int(length));
    const QJsonDocument document = QJsonDocument::fromJson(text);
    if (!document.isObject())
        return;
    const QJsonObject container = document.object();
    unpackChecksum(container.value("checksum"), plain.checksum);
    unpackKeys(container.value("keys"), plain.keys);
    unpackLabels(container.value("labels"), plain.labels);
}
