#include "Wallet/SecretStrings.h"

#include "Crypto/Cleanse.h"
#include "Crypto/EosKey.h"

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

void cleanseString(std::string& text)
{
    memory_cleanse(&text[0], text.size());
}

void cleanseValues(QMap<QString, QString>& map)
{
    // Iterating a shared map would detach it first, sharing every value.
    if (!map.isDetached())
        return;
    for (QString& value : map)
        cleanseString(value);
}

namespace {

std::string utf8Of(const QString& text)
{
    QByteArray utf8 = text.toUtf8();
    std::string bytes = utf8.toStdString();
    cleanseString(utf8);
    return bytes;
}

} // namespace

SecretBytes privateKeyOfWif(const QString& wif)
{
    std::string text = utf8Of(wif);
    SecretBytes key = eos_key::get_private_key_by_wif(text);
    cleanseString(text);
    return key;
}

QString publicKeyOfWif(const QString& wif)
{
    std::string text = utf8Of(wif);
    const QString publicKey = QString::fromStdString(eos_key::get_eos_public_key_by_wif(text));
    cleanseString(text);
    return publicKey;
}
