#pragma once

#include "Chain/IFormater.h"
#include "Chain/ISerializer.h"

#include <cstdint>
#include <string>

// An account, action or permission name: up to 13 characters of
// ".12345abcdefghijklmnopqrstuvwxyz" packed 5 bits each into 64 bits
// (the thirteenth keeps only 4). Every text maps to some value: characters
// outside the alphabet become dots, characters after the thirteenth are cut.
class TypeName final : public ISerializer, public IFormater {
public:
    TypeName() = default;
    explicit TypeName(const std::string& text);

    static uint64_t name_string_to_long(const std::string& text);
    static int char_to_symbol(char c);
    // Trailing dots are removed; leading and inner dots stay.
    static std::string long_name_to_string(long long value);

    std::string to_string() const;

    void serialize(EOSByteWriter* writer) const override;
    QJsonValue toJson() const override;
    // A non-string value reads as the empty name.
    void fromJson(const QJsonValue& json) override;

    uint64_t value = 0;
};
