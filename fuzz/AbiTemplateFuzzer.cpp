// The action templates of any ABI (JSON text, or the binary form when the
// input does not start with "{"). Each template is refused with a reason or
// is a JSON value no larger than the limit; a small ABI describing a huge
// value must be refused, not written out.

#include "Chain/AbiTemplate.h"

#include <QJsonDocument>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), int(size));
    const AbiLoad loaded =
        input.startsWith('{') ? Abi::fromJson(QJsonDocument::fromJson(input).object()) : Abi::fromBinary(input);
    if (!loaded.ok)
        return 0;
    for (const AbiAction& action : loaded.abi.model().actions) {
        const AbiActionTemplate made = abiActionTemplate(loaded.abi, action.name);
        if (!made.error.isEmpty()) {
            if (!made.text.isEmpty())
                abort();
            continue;
        }
        if (made.text.size() > ABI_MAX_TEMPLATE_CHARS)
            abort();
        // An action's type may be a built-in one ("name", "string"): its
        // template is that type's JSON value, not an object.
        if (!made.text.isEmpty() && !QJsonDocument::fromJson("[" + made.text.toUtf8() + "]").isArray())
            abort();
    }
    return 0;
}
