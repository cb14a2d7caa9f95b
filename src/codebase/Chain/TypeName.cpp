/*
 * Packs names into 64-bit numbers and unpacks them again, with the first character in the highest
 * bits. Text and JSON input go through name_string_to_long, and output through
 * long_name_to_string, so both must use the same bit layout.
 */
#include "Chain/TypeName.h"

#include "Chain/EOSByteWriter.h"

namespace {
const char alphabet[] = ".12345abcdefghijklmnopqrstuvwxyz";
}

TypeName::TypeName(const std::string& text)
    : value(name_string_to_long(text))
{
}

// 'a' to 'z' give 6 to 31 and '1' to '5' give 1 to 5, matching positions in alphabet.
int TypeName::char_to_symbol(char c)
{
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 6;
    if (c >= '1' && c <= '5')
        return c - '1' + 1;
    return 0;
}

uint64_t TypeName::name_string_to_long(const std::string& text)
{
    uint64_t packed = 0;
    const size_t len = text.size();
    for (size_t i = 0; i < 12 && i < len; ++i) {
        const auto c = static_cast<uint64_t>(char_to_symbol(text[i]));
        // The shift runs from 59 down to 4, leaving the low 4 bits for a thirteenth character.
        packed |= (c & 0x1F) << (59 - 5 * i);
    }
    // Only values up to 15 fit, so 'j' survives but 'k' (16) becomes a dot.
    if (len > 12)
        packed |= static_cast<uint64_t>(char_to_symbol(text[12])) & 0x0F;
    return packed;
}

std::string TypeName::long_name_to_string(long long value)
{
    const auto packed = static_cast<uint64_t>(value);
    std::string text(13, '.');
    text[12] = alphabet[packed & 0x0F];
    for (int k = 0; k < 12; ++k)
        text[11 - k] = alphabet[(packed >> (4 + 5 * k)) & 0x1F];
    // A value of 0 unpacks to dots alone, which gives the empty text.
    const size_t last = text.find_last_not_of('.');
    text.erase(last == std::string::npos ? 0 : last + 1);
    return text;
}

std::string TypeName::to_string() const
{
    return long_name_to_string(static_cast<long long>(value));
}

void TypeName::serialize(EOSByteWriter* writer) const
{
    if (writer == nullptr)
        return;
    writer->putLongLE(static_cast<long long>(value));
}

QJsonValue TypeName::toJson() const
{
    return QJsonValue(QString::fromStdString(to_string()));
}

void TypeName::fromJson(const QJsonValue& json)
{
    value = name_string_to_long(json.toString().toStdString());
}
