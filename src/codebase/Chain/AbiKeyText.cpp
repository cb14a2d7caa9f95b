/*
 * Turns K1 public keys and signatures into text and back. The prefix picks the payload size and
 * the suffix used for the checksum, then one shared helper does the Base58 decoding and checking.
 * The output argument is set only when decoding succeeds; otherwise the problem gets a phrase that
 * reads on from the text it is about, such as "has a wrong checksum".
 */
#include "Chain/AbiKeyText.h"

#include "Crypto/CheckedBase58.h"
#include "Crypto/SignatureText.h"

namespace {
const uint8_t* bytesOf(const QByteArray& bytes)
{
    return reinterpret_cast<const uint8_t*>(bytes.constData());
}

// The payload of exactly size bytes whose checksum matches, or a reason.
bool decodeChecked(QStringView base58, int size, const char* suffix, QByteArray& out, QString& problem)
{
    // Longer texts are refused before any work: Base58 of the payload and
    // its checksum never takes twice as many characters as their bytes.
    QByteArray payload(size, '\0');
    // For a 33-byte key the limit is 2 * (33 + 4) = 74 characters, for a 65-byte signature 138.
    const CheckedBase58Fault fault = base58.size() > 2 * (size + 4)
        ? CheckedBase58Fault::wrongLength
        : checked_base58_payload(
              base58.toLatin1().toStdString(), suffix, reinterpret_cast<uint8_t*>(payload.data()), size_t(size));
    if (fault == CheckedBase58Fault::wrongChecksum) {
        problem = "has a wrong checksum";
        return false;
    }
    if (fault != CheckedBase58Fault::none) {
        problem = "is not Base58 of the right length";
        return false;
    }
    out = payload;
    return true;
}

// True for a text such as PUB_R1_ with at least one character after it: the kind takes four
// characters and the curve two, which puts the underscore at index 6. K1 would match as well, so
// callers test for its prefix first.
bool otherCurve(QStringView text, const char* kind)
{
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
    return QString::fromStdString(checked_base58_text("PUB_K1_", bytesOf(key), size_t(key.size()), "K1"));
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
    // signature_text gets a bare pointer and no length, so the size is checked first; a wrong one
    // gives a null string.
    return signature.size() == ABI_SIGNATURE_BYTES ? QString::fromStdString(signature_text(bytesOf(signature)))
                                                   : QString();
}
