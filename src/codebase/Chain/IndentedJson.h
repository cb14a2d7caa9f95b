#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// JSON text written straight as bytes, laid out as QJsonDocument::Indented
// lays it out: four spaces a level, "name": value, one member or element a
// line, and a line break at the end. For bodies of a fixed shape, built
// without a QJsonObject of every member and a copy of every text into it.
// Members come out in the order given: a caller that wants QJsonObject's
// order gives them sorted by name.
class IndentedJson {
public:
    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // The name of the member whose value is written next.
    void name(std::string_view member);

    // UTF-8 text, escaped as JSON requires.
    void string(std::string_view text);
    void string(const QString& text);
    // The bytes as lower-case hexadecimal text.
    void hexString(const uint8_t* bytes, size_t size);
    void number(int64_t value);

    // The text written; every object and array begun must have been ended.
    QByteArray finish();

private:
    void beforeValue();
    void quoted(std::string_view text);
    void indent(size_t levels);

    QByteArray out;
    // For each open object or array: whether it holds a member or element yet.
    std::vector<bool> filled;
    bool afterName = false;
};
