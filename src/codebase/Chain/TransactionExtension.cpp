/*
 * Moves one transaction extension between its fields, the binary form and JSON, holding the data
 * as raw bytes in memory and as hexadecimal text in JSON.
 */
#include "Chain/TransactionExtension.h"

#include "Chain/EOSByteWriter.h"
#include "Chain/JsonInteger.h"
#include "Chain/Utils.h"
#include "Crypto/Hex.h"

#include <QJsonObject>

void TransactionExtension::serialize(EOSByteWriter* writer) const
{
    if (writer == nullptr)
        return;
    // The cast keeps all 16 bits: 65535 becomes -1, whose two bytes are still ff ff.
    writer->putShortLE(static_cast<short>(type));
    writer->putVariableUInt(static_cast<long long>(data.size()));
    writer->putBytes(data.data(), static_cast<int>(data.size()));
}

QJsonValue TransactionExtension::toJson() const
{
    const std::vector<unsigned char> hex = Utils::convertBytesToHexStr(data);
    QJsonObject object;
    object.insert("type", type);
    object.insert("data", QString::fromLatin1(reinterpret_cast<const char*>(hex.data()), static_cast<int>(hex.size())));
    return object;
}

void TransactionExtension::fromJson(const QJsonValue& json)
{
    const QJsonObject object = json.toObject();
    type = static_cast<unsigned short>(jsonInteger(object.value("type"), 0, 0xffff));
    const QString hex = object.value("data").toString();
    // hex_decode writes into data, so the room must exist first: "0a0b" has 4 characters and needs
    // 2 bytes.
    data.resize(size_t(hex.size()) / 2);
    // A text that does not decode leaves no data rather than a partly filled buffer.
    if (!hex_decode(hex.utf16(), size_t(hex.size()), data.data()))
        data.clear();
}
