/*
 * Turns values into short pieces of message text, checks bytes for well-formed UTF-8 and converts
 * between bytes and hexadecimal. The functions keep no state between calls. A JSON string goes
 * through the same quoting and cutting as plain text, so one length limit covers both.
 */
#include "Chain/AbiText.h"

#include "Crypto/Hex.h"

#include <QLocale>

namespace {
constexpr int SHOWN_CHARACTERS = 40;
} // namespace

QString quotedText(QStringView text)
{
    if (text.size() <= SHOWN_CHARACTERS)
        return '"' + text.toString() + '"';
    return '"' + text.left(SHOWN_CHARACTERS).toString() + "...\"";
}

QString describeJson(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return "null";
    case QJsonValue::Bool:
        return value.toBool() ? "true" : "false";
    case QJsonValue::Double: {
        const QVariant number = value.toVariant();
        // A LongLong is printed from its integer, since a double would lose digits past 2^53:
        // 9007199254740993 would show as 9007199254740992.
        return number.type() == QVariant::LongLong
            ? QString::number(number.toLongLong())
            : QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::String:
        return quotedText(value.toString());
    case QJsonValue::Array:
        return "an array";
    case QJsonValue::Object:
        return "an object";
    case QJsonValue::Undefined:
        break;
    }
    return "nothing";
}

bool isValidUtf8(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto* end = p + bytes.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int more = 0;
        uint32_t code = 0;
        if ((c & 0xE0) == 0xC0) {
            more = 1;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            more = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        // p still points at the lead byte, so more + 1 bytes must remain. E2 with one byte after
        // it has 2 left and more = 2, and is refused before p[2] is read.
        if (end - p <= more)
            return false;
        for (int i = 1; i <= more; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
            code = (code << 6) | (p[i] & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        static const uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        // The table is indexed by more, which is 1 to 3 here. C0 80 decodes to 0, below 0x80, and
        // is refused.
        if (code < smallest[more] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            return false;
        p += more + 1;
    }
    return true;
}

QString hexText(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

bool hexBytes(QStringView text, QByteArray& out)
{
    // hex_decode writes into this buffer, so it is sized first, even for text that then fails to
    // decode; out has meaning only when true is returned.
    out.resize(text.size() / 2);
    return hex_decode(text.utf16(), size_t(text.size()), reinterpret_cast<uint8_t*>(out.data()));
}
