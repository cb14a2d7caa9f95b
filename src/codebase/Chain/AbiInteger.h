#pragma once

#include <QJsonValue>
#include <QString>

// Integers of the ABI's integer types, up to 128 bits, carried as their
// two's-complement bit pattern.
using AbiUInt128 = unsigned __int128;

struct AbiIntegerType {
    const char* name;
    bool isSigned;
    int bits;
};

// A JSON number that is exactly an integer, or a decimal string (an
// optional "-", then digits), within the type's range. JSON numbers beyond
// 2^53 that Qt does not keep as an exact 64-bit integer are refused: their
// digits may already be lost, so they must come as strings. typed: the
// number's text as written, when value is a number read from JSON text;
// then that text is what counts: one with a fraction or an exponent is no
// integer, and one a double cannot hold exactly must come as a string.
bool jsonToInteger(
    const QJsonValue& value, AbiIntegerType type, AbiUInt128& out, QString& problem, const QString& typed = QString());
// A JSON number when the magnitude fits 32 bits, otherwise a decimal
// string, as the Antelope library writes integers.
QJsonValue integerToJson(AbiUInt128 pattern, AbiIntegerType type);
// The pattern sign-extended from the type's width.
AbiUInt128 signExtend(AbiUInt128 pattern, int bits);
