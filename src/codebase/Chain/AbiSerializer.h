#pragma once

#include "Chain/Abi.h"
#include "Chain/JsonNumberTexts.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>

// Packing JSON into an action's or type's binary form by an ABI, and back.
// Errors name the place in the value, e.g.
//   transfer.quantity: expected an asset like "1.0000 SYS", got "1 SYS"

// The most values one packing or unpacking walks: a few kilobytes of ABI
// (each struct holding two of the next) or of bytes (an array of arrays of
// an empty struct) can describe billions. Past it the walk stops with an
// error naming the limit.
constexpr int ABI_MAX_VALUES = 1 << 20;

struct AbiPacked {
    bool ok = false;
    QByteArray bytes;
    QString error;
};

struct AbiUnpacked {
    bool ok = false;
    QJsonValue value;
    QString error;
};

// type: any type the ABI knows, built-in or declared, with "[]" and "?"
// suffixes. A missing optional field packs as absent; binary extensions
// may be left out (or null, unless optional) only among the last own fields
// of the top struct, of the struct in its last field, and so on, as the
// node packs them; a field the struct does not have is an error. numbers:
// the texts of the value's numbers when it was read from JSON text, which
// are then packed as typed.
AbiPacked abiPackType(
    const Abi& abi, const QString& type, const QJsonValue& value, const JsonNumberTexts& numbers = JsonNumberTexts());
AbiPacked abiPackAction(
    const Abi& abi, const QString& action, const QJsonValue& args, const JsonNumberTexts& numbers = JsonNumberTexts());
// The bytes must be used up exactly. 64- and 128-bit integers beyond 32
// bits come back as strings, absent binary extensions as null.
AbiUnpacked abiUnpackType(const Abi& abi, const QString& type, const QByteArray& bytes);
AbiUnpacked abiUnpackAction(const Abi& abi, const QString& action, const QByteArray& bytes);
