/*
 * Translates key and signature bytes to prefixed Base58 text and back, with a four-byte checksum
 * behind the payload. The prefix selects the expected payload size and the suffix mixed into the
 * hash, then decodeChecked does the work for every accepted form. Encoding uses the same checksum
 * function, so text written here reads back. On refusal, problem receives a phrase without a
 * subject.
 */
#include "Chain/AbiKeyText.h"

#include "Crypto/Base58.h"
#include "Crypto/Ripemd160.h"

namespace {
constexpr int CHECKSUM_BYTES = 4;

QByteArray checksum(const QByteArray& payload, const char* suffix)
{
    // The suffix is hashed but never stored, so the same key carries different checksums in its
    // legacy and K1 forms.
    const QByteArray message = payload + suffix;
    const unsigned char* digest = RMD(message.constData(), uint32_t(message.size()));
    return QByteArray(reinterpret_cast<const char*>(digest), CHECKSUM_BYTES);
}

// The payload of exactly size bytes whose checksum matches, or a reason.
bool decodeChecked(QStringView base58, int size, const char* suffix, QByteArray& out, QString& problem)
{
    const QByteArray text = base58.toLatin1();
    QByteArray raw(size + CHECKSUM_BYTES, '\0');
    size_t length = size_t(raw.size());
    // The length cap comes first to keep overlong text out of the decoder: a key has 33 + 4 = 37
    // raw bytes, so at most 74 characters. b58tobin reports the decoded size through length, and a
    // shorter result is refused too.
    if (base58.size() > 2 * raw.size() || !b58tobin(raw.data(), &length, text.constData(), size_t(text.size())) ||
        length != size_t(raw.size())) {
        problem = "is not Base58 of the right length";
        return false;
    }
    // Filled before the checksum is compared, so out counts only when the function returns true.
    out = raw.left(size);
    if (checksum(out, suffix) != raw.right(CHECKSUM_BYTES)) {
        problem = "has a wrong checksum";
        return false;
    }
    return true;
}

QString encodeChecked(const QByteArray& payload, const char* suffix)
{
    const QByteArray raw = payload + checksum(payload, suffix);
    char text[160];
    size_t length = sizeof text;
    if (!b58enc(text, &length, raw.constData(), size_t(raw.size())))
        return QString();
    // The length b58enc reports includes the terminating zero, which is dropped here.
    return QString::fromLatin1(text, int(length) - 1);
}

bool otherCurve(QStringView text, const char* kind)
{
    // Matches the shape of "PUB_R1_" plus at least one character: index 6 is the second
    // underscore. It only picks the error message, after the K1 prefix has already been ruled out.
    return text.startsWith(QLatin1String(kind)) && text.size() > 7 && text[6] == '_';
}
} // namespace

bool publicKeyFromText(QStringView text, QByteArray& key, QString& problem)
{
    if (text.startsWith(QLatin1String("PUB_K1_")))
        return decodeChecked(text.mid(7), ABI_PUBLIC_KEY_BYTES, "K1", key, problem);
    if (text.startsWith(QLatin1String("EOS")))
        return decodeChecked(text.mid(3), ABI_PUBLIC_KEY_BYTES, "", key, problem);
    problem = otherCurve(text, "PUB_") ? "is not a K1 key: only K1 keys are supported"
                                       : "is not a public key (EOS... or PUB_K1_...)";
    return false;
}

QString publicKeyToText(const QByteArray& key)
{
    return "PUB_K1_" + encodeChecked(key, "K1");
}

bool signatureFromText(QStringView text, QByteArray& signature, QString& problem)
{
    if (text.startsWith(QLatin1String("SIG_K1_")))
        return decodeChecked(text.mid(7), ABI_SIGNATURE_BYTES, "K1", signature, problem);
    problem = otherCurve(text, "SIG_") ? "is not a K1 signature: only K1 signatures are supported"
                                       : "is not a signature (SIG_K1_...)";
    return false;
}

QString signatureToText(const QByteArray& signature)
{
    return "SIG_K1_" + encodeChecked(signature, "K1");
}
