// Packer::unpack on any decrypted bytes. What it reads must come back
// unchanged through pack and unpack: the wallet writes every container it
// holds with pack and reads it again with unpack. Where the reader that
// works without a JSON document takes the bytes, it must read them as Qt's
// parser does.

#include "Wallet/DigestWords.h"
#include "Wallet/Packer.h"
#include "Wallet/SecretJsonContainer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// The container as a JSON document reads: what Packer did before it had a
// reader of its own.
plain_keys readByQt(const QByteArray& text)
{
    plain_keys plain;
    const QJsonObject container = QJsonDocument::fromJson(text).object();
    const QJsonArray words = container.value("checksum").toArray();
    for (int i = 0; i < words.size() && i < 8; ++i) {
        bool ok = false;
        const quint64 value = words.at(i).toString().toULongLong(&ok, 10);
        setDigestWord(plain.checksum, i, ok ? value : 0);
    }
    for (const QJsonValue& element : container.value("keys").toArray()) {
        const QJsonObject pair = element.toObject();
        if (!pair.isEmpty()) {
            const QByteArray wif = pair.begin().value().toString().toUtf8();
            plain.keys.insert(pair.begin().key(), SecretText(wif.begin(), wif.end()));
        }
    }
    const QJsonObject labels = container.value("labels").toObject();
    for (auto it = labels.begin(); it != labels.end(); ++it)
        plain.labels.insert(it.key(), it.value().toString());
    return plain;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const SecretText bytes(data, data + size);
    plain_keys read;
    Packer::unpack(bytes, read);

    plain_keys again;
    Packer::unpack(Packer::pack(read), again);
    if (again.checksum != read.checksum || again.keys != read.keys || again.labels != read.labels)
        abort();

    plain_keys direct;
    const char* text = reinterpret_cast<const char*>(data);
    if (readSecretJsonContainer(text, size, direct)) {
        const plain_keys byQt = readByQt(QByteArray::fromRawData(text, int(size)));
        if (direct.checksum != byQt.checksum || direct.keys != byQt.keys || direct.labels != byQt.labels)
            abort();
    }
    return 0;
}
