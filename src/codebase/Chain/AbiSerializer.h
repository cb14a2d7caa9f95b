#pragma once

#include "Chain/Abi.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>

// Packing JSON into an action's or type's binary form by an ABI, and back.
// Errors name the place in the value, e.g.
//   transfer.quantity: expected an asset like "1.0000 SYS", got "1 SYS"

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
// may be missing at the end of a struct; a field the struct does not have
// is an error.
AbiPacked abiPackType(const Abi& abi, const QString& type, const QJsonValue& value);
AbiPacked abiPackAction(const Abi& abi, const QString& action, const QJsonValue& args);
// The bytes must be used up exactly. 64- and 128-bit integers beyond 32
// bits come back as strings, absent binary extensions as null.
AbiUnpacked abiUnpackType(const Abi& abi, const QString& type, const QByteArray& bytes);
AbiUnpacked abiUnpackAction(const Abi& abi, const QString& action, const QByteArray& bytes);
