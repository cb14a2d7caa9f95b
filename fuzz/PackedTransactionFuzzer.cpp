// PackedTransaction::fromJson on any JSON text. Its JSON form, read into a
// fresh packed transaction, must give the same JSON form again.

#include "Chain/PackedTransaction.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char*>(data), int(size)));
    PackedTransaction packed(SignedTransaction(), "none");
    packed.fromJson(document.object());
    const QJsonValue once = packed.toJson();

    PackedTransaction again(SignedTransaction(), "none");
    again.fromJson(once);
    if (again.toJson() != once && !once.toObject().isEmpty())
        abort();
    return 0;
}
