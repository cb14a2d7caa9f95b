/*
 * Converts between byte vectors, plain text and hexadecimal text, and serializes an object through
 * a fresh EOSByteWriter, so tests can compare binary forms as readable lower-case digits.
 */
#pragma once

#include "Chain/EOSByteWriter.h"
#include "Chain/ISerializer.h"

#include <QByteArray>

#include <string>
#include <vector>

// Hexadecimal text through Qt's own codec, so expectations never rest on the
// conversions under test.
inline QByteArray hexOf(const std::vector<unsigned char>& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size())).toHex();
}

inline QByteArray serializedHex(const ISerializer& object)
{
    EOSByteWriter writer;
    object.serialize(&writer);
    return hexOf(writer.toBytes());
}

inline std::vector<unsigned char> charsOf(const std::string& text)
{
    return std::vector<unsigned char>(text.begin(), text.end());
}

// QByteArray::fromHex skips characters that are not hexadecimal digits, so a mistyped text gives
// fewer bytes, not an error.
inline std::vector<unsigned char> bytesOfHex(const QByteArray& hex)
{
    const QByteArray raw = QByteArray::fromHex(hex);
    return std::vector<unsigned char>(raw.begin(), raw.end());
}
