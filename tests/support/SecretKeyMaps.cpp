/*
 * Converts key maps between QString and SecretText values through UTF-8, leaving the map keys as
 * they are. Lengths are passed explicitly, so the secret text needs no terminating null.
 */
#include "support/SecretKeyMaps.h"

#include <QByteArray>

QMap<QString, SecretText> secretKeys(const QMap<QString, QString>& keys)
{
    QMap<QString, SecretText> secret;
    for (auto it = keys.constBegin(); it != keys.constEnd(); ++it) {
        const QByteArray utf8 = it.value().toUtf8();
        secret.insert(it.key(), SecretText(utf8.begin(), utf8.end()));
    }
    return secret;
}

QMap<QString, QString> plainKeys(const QMap<QString, SecretText>& keys)
{
    QMap<QString, QString> plain;
    for (auto it = keys.constBegin(); it != keys.constEnd(); ++it)
        plain.insert(it.key(), QString::fromUtf8(it.value().data(), int(it.value().size())));
    return plain;
}
