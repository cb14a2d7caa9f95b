#include "Wallet/SecretStrings.h"

#include "Crypto/Cleanse.h"

void cleanseString(QString& text)
{
    // data() on a shared string would make a private copy and clear only that.
    if (text.isDetached())
        memory_cleanse(text.data(), size_t(text.size()) * sizeof(QChar));
}

void cleanseString(QByteArray& text)
{
    if (text.isDetached())
        memory_cleanse(text.data(), size_t(text.size()));
}

void cleanseValues(QMap<QString, QString>& map)
{
    // Iterating a shared map would detach it first, sharing every value.
    if (!map.isDetached())
        return;
    for (QString& value : map)
        cleanseString(value);
}

SecretText secretUtf8(const QString& text)
{
    QByteArray utf8 = text.toUtf8();
    SecretText bytes(utf8.constBegin(), utf8.constEnd());
    cleanseString(utf8);
    return bytes;
}

QString plainQString(const SecretText& text)
{
    return QString::fromUtf8(text.data(), int(text.size()));
}
