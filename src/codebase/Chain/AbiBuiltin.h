#pragma once

#include <QJsonValue>
#include <QString>

#include <cstdint>

class AbiByteReader;
class EOSByteWriter;

// The chain's built-in ABI types. extended_asset is not here: it is a
// struct of an asset and a name, and is resolved as one.
enum class AbiBuiltin : uint8_t {
    Bool,
    Int8,
    UInt8,
    Int16,
    UInt16,
    Int32,
    UInt32,
    Int64,
    UInt64,
    Int128,
    UInt128,
    VarInt32,
    VarUInt32,
    Float32,
    Float64,
    Float128,
    TimePoint,
    TimePointSec,
    BlockTimestamp,
    Name,
    Bytes,
    String,
    Checksum160,
    Checksum256,
    Checksum512,
    PublicKey,
    Signature,
    SymbolCode,
    Symbol,
    Asset,
};

// The largest string or bytes value packed; far above what a transaction
// may carry, far below what would exhaust memory.
constexpr int ABI_MAX_PACKED_BYTES = 8 * 1024 * 1024;

QString abiBuiltinName(AbiBuiltin type);

// Appends the binary form of a JSON value of the type. On failure nothing
// is promised about the writer and problem says what was expected and what
// came, e.g. expected an asset like "1.0000 SYS", got "1 SYS". typed: the
// text of a number value as written in JSON, when known; integers and floats
// are packed from it (see jsonToInteger), floats keeping the sign of zero.
bool packBuiltin(
    AbiBuiltin type, const QJsonValue& value, EOSByteWriter& out, QString& problem, const QString& typed = QString());
// Reads one value of the type in the JSON form the Antelope library writes:
// integers of more than 32 bits as decimal strings, bytes and checksums as
// lower-case hex. On failure the reader holds the reason.
bool unpackBuiltin(AbiBuiltin type, AbiByteReader& in, QJsonValue& out);
// The type's zero value in the JSON form it packs from, for a form to show
// before the user types one; "" for a public key or a signature, which have
// no zero value anyone means and so must not pack unfilled.
QJsonValue builtinPlaceholder(AbiBuiltin type);
