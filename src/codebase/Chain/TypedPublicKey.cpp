/*
 * Turns pasted text into a key's "EOS" form or a problem sentence, through checks that stop at the
 * first failure.
 */
#include "Chain/TypedPublicKey.h"

#include "Chain/AbiKeyText.h"
#include "Crypto/PrivateKeyText.h"
#include "Crypto/PublicKeyText.h"
#include "Crypto/uECC.h"

TypedPublicKey readTypedPublicKey(const QString& text)
{
    const QString key = text.trimmed();
    if (key.isEmpty())
        return {"the text is empty", QString()};
    // Tested before the public key parse, so that a pasted secret gets this warning and not a
    // format complaint.
    if (read_private_key_text(key.toStdString()).fault == PrivateKeyFault::none)
        return {"the text is a private key: paste the public key that belongs to it, and keep the private key to "
                "yourself",
            QString()};
    QByteArray compressed;
    QString problem;
    if (!publicKeyFromText(key, compressed, problem))
        return {"the text " + problem, QString()};
    // A well-formed key can still hold an x coordinate with no point on the curve.
    if (!uECC_valid_compressed_var(reinterpret_cast<const uint8_t*>(compressed.constData())))
        return {"the text names no point of the secp256k1 curve, so no private key belongs to it and nobody could "
                "sign for it",
            QString()};
    return {QString(), QString::fromStdString(legacy_public_key_text(key.toStdString()))};
}
