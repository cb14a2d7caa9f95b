// An ABI (JSON text, or the binary form when the input does not start
// with "{"), a type name and a payload, separated by NUL bytes. The ABI is
// loaded; the payload is unpacked by the type and by every action, and
// packed by the type when it is JSON, with the texts of its numbers.
// Whatever unpacks must pack again, and unpack from those bytes into the
// same JSON.

#include "Chain/AbiSerializer.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cstdint>
#include <cstdlib>

namespace {
QByteArray jsonText(const QJsonValue& value)
{
    return QJsonDocument(QJsonArray {value}).toJson(QJsonDocument::Compact);
}

void roundTrip(const Abi& abi, const QString& type, const QByteArray& bytes)
{
    const AbiUnpacked once = abiUnpackType(abi, type, bytes);
    if (!once.ok)
        return;
    const AbiPacked packed = abiPackType(abi, type, once.value);
    // Times beyond the years 0000 to 9999 print but do not parse back.
    if (!packed.ok)
        return;
    const AbiUnpacked twice = abiUnpackType(abi, type, packed.bytes);
    if (!twice.ok || jsonText(twice.value) != jsonText(once.value))
        abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QList<QByteArray> parts = QByteArray(reinterpret_cast<const char*>(data), int(size)).split('\0');
    const QByteArray abiBytes = parts.value(0);
    const AbiLoad loaded = abiBytes.startsWith('{') ? Abi::fromJson(QJsonDocument::fromJson(abiBytes).object())
                                                    : Abi::fromBinary(abiBytes);
    if (!loaded.ok)
        return 0;
    const QString type = QString::fromUtf8(parts.value(1));
    const QByteArray payload = parts.mid(2).join('\0');
    roundTrip(loaded.abi, type, payload);
    for (const AbiAction& action : loaded.abi.model().actions) {
        roundTrip(loaded.abi, action.type, payload);
        abiPackAction(loaded.abi, action.name, QJsonDocument::fromJson(payload).object());
    }
    const QJsonDocument json = QJsonDocument::fromJson("[" + payload + "]");
    if (!json.isNull())
        abiPackType(loaded.abi, type, json.array().at(0), JsonNumberTexts::read(payload));
    return 0;
}
