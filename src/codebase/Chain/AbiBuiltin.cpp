/*
 * Converts single values of the ABI's built-in types between JSON and the chain's binary form.
 * packBuiltin and unpackBuiltin switch on the type and hand over to a helper for its family:
 * integers, floats, hex, strings, names, times, keys and symbols. Packing helpers check a value
 * completely before they write, so a refused value leaves a reason in problem and no bytes in the
 * writer. Unpacking helpers set the JSON result only once their bytes are read and accepted. Bad
 * content is reported through the reader with the offset where the value began.
 */
#include "Chain/AbiBuiltin.h"

#include "Chain/AbiAssetText.h"
#include "Chain/AbiByteReader.h"
#include "Chain/AbiInteger.h"
#include "Chain/AbiKeyText.h"
#include "Chain/AbiText.h"
#include "Chain/AbiTimeText.h"
#include "Chain/EOSByteWriter.h"
#include "Chain/TypeName.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {
// One row of the name table: the type name as an ABI spells it, and the enum value it stands for.
struct BuiltinInfo {
    const char* name;
    AbiBuiltin type;
};

// abiBuiltinName indexes this array by the enum's numeric value, so the rows must stay in the
// enum's order with none left out. A row out of place would put the wrong type name into error
// messages.
const BuiltinInfo builtins[] = {
    {"bool", AbiBuiltin::Bool},
    {"int8", AbiBuiltin::Int8},
    {"uint8", AbiBuiltin::UInt8},
    {"int16", AbiBuiltin::Int16},
    {"uint16", AbiBuiltin::UInt16},
    {"int32", AbiBuiltin::Int32},
    {"uint32", AbiBuiltin::UInt32},
    {"int64", AbiBuiltin::Int64},
    {"uint64", AbiBuiltin::UInt64},
    {"int128", AbiBuiltin::Int128},
    {"uint128", AbiBuiltin::UInt128},
    {"varint32", AbiBuiltin::VarInt32},
    {"varuint32", AbiBuiltin::VarUInt32},
    {"float32", AbiBuiltin::Float32},
    {"float64", AbiBuiltin::Float64},
    {"float128", AbiBuiltin::Float128},
    {"time_point", AbiBuiltin::TimePoint},
    {"time_point_sec", AbiBuiltin::TimePointSec},
    {"block_timestamp_type", AbiBuiltin::BlockTimestamp},
    {"name", AbiBuiltin::Name},
    {"bytes", AbiBuiltin::Bytes},
    {"string", AbiBuiltin::String},
    {"checksum160", AbiBuiltin::Checksum160},
    {"checksum256", AbiBuiltin::Checksum256},
    {"checksum512", AbiBuiltin::Checksum512},
    {"public_key", AbiBuiltin::PublicKey},
    {"signature", AbiBuiltin::Signature},
    {"symbol_code", AbiBuiltin::SymbolCode},
    {"symbol", AbiBuiltin::Symbol},
    {"asset", AbiBuiltin::Asset},
};

// Chain times are handled as int64 microseconds. These are the sizes of one count of
// time_point_sec and of one count of block_timestamp_type.
constexpr int64_t MICROS_PER_SECOND = 1000000;
constexpr int64_t MICROS_PER_HALF_SECOND = 500000;
// 2000-01-01T00:00:00, where block timestamps start.
constexpr int64_t BLOCK_EPOCH_MICROS = 946684800000000;

// Gives the name, signedness and width that the JSON integer conversions need. The default stands
// for uint128, and packBuiltin and unpackBuiltin also send types they have no case for to the
// integer helpers, so a new type without cases of its own would be handled as a uint128.
AbiIntegerType integerType(AbiBuiltin type)
{
    switch (type) {
    case AbiBuiltin::Int8:
        return {"int8", true, 8};
    case AbiBuiltin::UInt8:
        return {"uint8", false, 8};
    case AbiBuiltin::Int16:
        return {"int16", true, 16};
    case AbiBuiltin::UInt16:
        return {"uint16", false, 16};
    case AbiBuiltin::Int32:
        return {"int32", true, 32};
    case AbiBuiltin::UInt32:
        return {"uint32", false, 32};
    case AbiBuiltin::Int64:
        return {"int64", true, 64};
    case AbiBuiltin::UInt64:
        return {"uint64", false, 64};
    case AbiBuiltin::Int128:
        return {"int128", true, 128};
    case AbiBuiltin::VarInt32:
        // For the two variable-length types the 32 bits are the range of the value. The number of
        // bytes they pack to depends on the value, so the callers branch on these types before
        // using bits / 8.
        return {"varint32", true, 32};
    case AbiBuiltin::VarUInt32:
        return {"varuint32", false, 32};
    default:
        return {"uint128", false, 128};
    }
}

// Writes the low bytes of value, lowest first: 0x0102 in 2 bytes goes out as 02 01. Higher bits
// are dropped, so a negative number's two's complement pattern is cut to the width of its type.
void putLittleEndian(EOSByteWriter& out, AbiUInt128 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<unsigned char>(value >> (8 * i)));
}

// The inverse of putLittleEndian for at most 16 bytes, the size of raw. On a short read value
// keeps what it held.
bool readLittleEndian(AbiByteReader& in, int bytes, AbiUInt128& value)
{
    unsigned char raw[16];
    if (!in.read(raw, bytes))
        return false;
    value = 0;
    // Starts at the highest byte and shifts it up as the lower ones follow: 02 01 gives 0x01, then
    // 0x0102. The result is not sign-extended, so a negative int8 arrives as a pattern between
    // 0x80 and 0xFF.
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | raw[i];
    return true;
}

// jsonToInteger does the range check and turns the value into a bit pattern, and only the way that
// pattern is written differs by type. The typed text is passed on for numbers whose digits a JSON
// double would not hold exactly.
bool packInteger(AbiBuiltin type, const QJsonValue& value, EOSByteWriter& out, QString& problem, const QString& typed)
{
    const AbiIntegerType info = integerType(type);
    AbiUInt128 pattern = 0;
    if (!jsonToInteger(value, info, pattern, problem, typed))
        return false;
    if (type == AbiBuiltin::VarUInt32) {
        out.putVariableUInt(static_cast<long long>(uint32_t(pattern)));
    } else if (type == AbiBuiltin::VarInt32) {
        const auto v = int32_t(uint32_t(pattern));
        // Zigzag coding keeps small negative numbers short: 0, -1, 1, -2 become 0, 1, 2, 3. For -2
        // the shift gives 0xFFFFFFFC and v >> 31 gives all ones, so the xor leaves 3. The left
        // shift is done unsigned because the top bit may fall off.
        out.putVariableUInt(static_cast<long long>((uint32_t(v) << 1) ^ uint32_t(v >> 31)));
    } else {
        putLittleEndian(out, pattern, info.bits / 8);
    }
    return true;
}

bool unpackInteger(AbiBuiltin type, AbiByteReader& in, QJsonValue& out)
{
    const AbiIntegerType info = integerType(type);
    AbiUInt128 pattern = 0;
    if (type == AbiBuiltin::VarUInt32 || type == AbiBuiltin::VarInt32) {
        uint32_t raw = 0;
        if (!in.readVarUInt32(raw))
            return false;
        // Undoes the zigzag step of packInteger. A raw 3 gives 1 xor 0xFFFFFFFF, which is
        // 0xFFFFFFFE or -2 in 32 bits; an even raw is just halved. The pattern's upper bits stay
        // zero, and info tells integerToJson the width and sign to read it with.
        pattern = type == AbiBuiltin::VarUInt32 ? raw : uint32_t((raw >> 1) ^ (0u - (raw & 1)));
    } else if (!readLittleEndian(in, info.bits / 8, pattern)) {
        return false;
    }
    out = integerToJson(pattern, info);
    return true;
}

// JSON numbers (read from their typed text when known, which keeps -0.0
// apart from 0), or the texts the Antelope library writes for the values a
// JSON number cannot hold.
bool jsonToDouble(const QJsonValue& value, const QString& typed, double& out)
{
    if (value.isDouble()) {
        bool ok = false;
        out = typed.toDouble(&ok);
        // Typed text that does not parse as a number falls back to the double the JSON parser
        // stored.
        if (!ok)
            out = value.toDouble();
        return true;
    }
    if (!value.isString())
        return false;
    const QString text = value.toString();
    if (text == QLatin1String("NaN") || text == QLatin1String("Infinity") || text == QLatin1String("-Infinity")) {
        out = text == QLatin1String("NaN") ? std::numeric_limits<double>::quiet_NaN()
                                           : (text[0] == '-' ? -HUGE_VAL : HUGE_VAL);
        return true;
    }
    bool ok = false;
    out = text.toDouble(&ok);
    return ok && std::isfinite(out);
}

// JSON numbers have no NaN or infinity, so these become the texts that jsonToDouble reads back.
// Every NaN turns into the same text, so its sign and payload bits are not kept.
QJsonValue doubleToJson(double value)
{
    if (std::isnan(value))
        return QString("NaN");
    if (std::isinf(value))
        return QString(value < 0 ? "-Infinity" : "Infinity");
    return value;
}

// The shortest decimal that reads back as the same float32, so 1.1 packs
// and unpacks as 1.1, not 1.100000023841858.
double shortestFloat(float value)
{
    char text[32];
    // Tries 1 to 9 significant digits and stops at the first text that reads back equal. Nine
    // digits are enough for any finite float32, so the last try matches at the latest. For 1.1 the
    // first try gives 1, which differs, and the second gives 1.1. NaN equals nothing, so
    // unpackFloat passes only finite values.
    for (int digits = 1; digits < 10; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, double(value));
        if (std::strtof(text, nullptr) == value)
            break;
    }
    return std::strtod(text, nullptr);
}

// Both widths are parsed as a double first. float64 stores that double's bits, while float32 is
// range-checked and rounded to the nearest float.
bool packFloat(AbiBuiltin type, const QJsonValue& value, EOSByteWriter& out, QString& problem, const QString& typed)
{
    double d = 0;
    if (!jsonToDouble(value, typed, d)) {
        problem =
            QString("expected a number (or \"NaN\", \"Infinity\", \"-Infinity\"), got %1").arg(describeJson(value));
        return false;
    }
    if (type == AbiBuiltin::Float64) {
        uint64_t bits = 0;
        std::memcpy(&bits, &d, sizeof bits);
        out.putLongLE(static_cast<long long>(bits));
        return true;
    }
    // Halfway between the largest float and the next power of two: from
    // there on the nearest float is infinity.
    static const double overflow = std::ldexp(2.0 - std::ldexp(1.0, -24), 127);
    // An infinity asked for by its text passes this test and is packed as one. Only a finite
    // number that would round to infinity is refused, such as 1e39.
    if (std::isfinite(d) && std::fabs(d) >= overflow) {
        problem = QString("%1 is out of range for float32").arg(describeJson(value));
        return false;
    }
    const auto f = float(d);
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    out.putIntLE(static_cast<int>(bits));
    return true;
}

bool unpackFloat(AbiBuiltin type, AbiByteReader& in, QJsonValue& out)
{
    if (type == AbiBuiltin::Float64) {
        double d = 0;
        if (!in.read(&d, sizeof d))
            return false;
        out = doubleToJson(d);
        return true;
    }
    float f = 0;
    if (!in.read(&f, sizeof f))
        return false;
    // Only finite floats take the shortest-decimal path; NaN and the infinities get their texts
    // from doubleToJson.
    out = std::isfinite(f) ? QJsonValue(shortestFloat(f)) : doubleToJson(double(f));
    return true;
}

// Bytes in the packed form, half the number of hex digits in the JSON. The default is float128's
// 16, and bytes would get it too, so the callers test for bytes before they use this size.
int fixedSize(AbiBuiltin type)
{
    switch (type) {
    case AbiBuiltin::Checksum160:
        return 20;
    case AbiBuiltin::Checksum256:
        return 32;
    case AbiBuiltin::Checksum512:
        return 64;
    default:
        return 16;
    }
}

// Serves bytes, whose length varies and is packed in front, and the checksums and float128, whose
// length is fixed by the type and not packed.
bool packHex(AbiBuiltin type, const QJsonValue& value, EOSByteWriter& out, QString& problem)
{
    QStringView text;
    // The view in text points into this string, which therefore has to live as long as the view is
    // used. A value that is no string is refused further down, by the isString test.
    const QString string = value.toString();
    text = string;
    if (type == AbiBuiltin::Float128 && text.startsWith(QLatin1String("0x")))
        text = text.mid(2);
    QByteArray bytes;
    const bool sized = type == AbiBuiltin::Bytes;
    // Two digits make one byte, so the limit can be tested on the text before any of it is
    // converted.
    if (sized && text.size() / 2 > ABI_MAX_PACKED_BYTES) {
        problem = QString("bytes of %1 hex digits are more than the %2 bytes a value may hold")
                      .arg(text.size())
                      .arg(ABI_MAX_PACKED_BYTES);
        return false;
    }
    if (!value.isString() || !hexBytes(text, bytes) || (!sized && bytes.size() != fixedSize(type))) {
        problem = sized ? QString("expected hex bytes (pairs of 0-9, a-f), got %1").arg(describeJson(value))
                        : QString("expected %1 hex digits, got %2").arg(2 * fixedSize(type)).arg(describeJson(value));
        return false;
    }
    // Without the length a reader could not tell where bytes end: "0aff" packs as the count 2 and
    // then 0a ff. A checksum or float128 is written bare.
    if (sized)
        out.putVariableUInt(bytes.size());
    out.putBytes(reinterpret_cast<const unsigned char*>(bytes.constData()), int(bytes.size()));
    return true;
}

bool unpackHex(AbiBuiltin type, AbiByteReader& in, QJsonValue& out)
{
    QByteArray bytes;
    if (type == AbiBuiltin::Bytes) {
        if (!in.readSized(bytes))
            return false;
    } else {
        // The buffer gets its full size first, because read fills exactly the length it is given.
        bytes.resize(fixedSize(type));
        if (!in.read(bytes.data(), int(bytes.size())))
            return false;
    }
    // Puts back the 0x that packHex strips from a float128, so the unpacked text can be packed
    // again.
    out = (type == AbiBuiltin::Float128 ? "0x" : "") + hexText(bytes);
    return true;
}

bool packString(const QJsonValue& value, EOSByteWriter& out, QString& problem)
{
    if (!value.isString()) {
        problem = QString("expected a string, got %1").arg(describeJson(value));
        return false;
    }
    const QString text = value.toString();
    // UTF-8 takes at least one byte per UTF-16 unit: refuse before converting.
    if (text.size() > ABI_MAX_PACKED_BYTES) {
        problem = QString("a string of %1 characters is more than the %2 bytes a value may hold")
                      .arg(text.size())
                      .arg(ABI_MAX_PACKED_BYTES);
        return false;
    }
    const QByteArray utf8 = text.toUtf8();
    // The prefix counts UTF-8 bytes, not characters: a single é is packed with length 2.
    out.putVariableUInt(utf8.size());
    out.putBytes(reinterpret_cast<const unsigned char*>(utf8.constData()), int(utf8.size()));
    return true;
}

// The chain's rule: the text must be what the name's 64 bits print as, so
// only a-z, 1-5 and '.', at most 13 characters, a 13th of a-j, 1-5 or '.',
// and no trailing '.'.
bool packName(const QJsonValue& value, EOSByteWriter& out, QString& problem)
{
    const QString text = value.toString();
    bool valid = value.isString() && text.size() <= 13;
    // Room for 13 characters and a closing zero byte, which the comparison below relies on when it
    // reads latin as a C string.
    char latin[14] = {};
    for (int i = 0; valid && i < text.size(); ++i) {
        const ushort c = text[i].unicode();
        // Must be tested before the narrowing to char counts: U+0161 cut to eight bits would be
        // 0x61, a plain 'a', and a wrong name would pass.
        valid = c < 0x80;
        latin[i] = char(c);
    }
    if (valid) {
        const uint64_t packed = TypeName::name_string_to_long(std::string(latin, size_t(text.size())));
        // Encoding and printing back is the whole check of the alphabet and the last character.
        // Text the 64 bits cannot carry comes back different and is refused.
        valid = TypeName::long_name_to_string(static_cast<long long>(packed)) == latin;
        if (valid) {
            out.putLongLE(static_cast<long long>(packed));
            return true;
        }
    }
    problem = QString("expected a name (up to 12 of a-z, 1-5 and '.', a 13th of a-j, 1-5 or '.', no '.' at the "
                      "end), got %1")
                  .arg(describeJson(value));
    return false;
}

// A time_point takes any time that parses, in microseconds. The other two are stored as 32-bit
// counts, so the time must also fall on a whole unit and inside the range of the count.
bool packTime(AbiBuiltin type, const QJsonValue& value, EOSByteWriter& out, QString& problem)
{
    int64_t micros = 0;
    const bool parsed = value.isString() && parseChainTime(value.toString(), micros);
    if (type == AbiBuiltin::TimePoint && parsed) {
        out.putLongLE(micros);
        return true;
    }
    const int64_t unit = type == AbiBuiltin::TimePointSec ? MICROS_PER_SECOND : MICROS_PER_HALF_SECOND;
    const int64_t since = micros - (type == AbiBuiltin::TimePointSec ? 0 : BLOCK_EPOCH_MICROS);
    // Nothing is rounded. As a block timestamp, 2000-01-01T00:00:01.500 is 1500000 microseconds
    // after the epoch and packs as 3, while a time ending in .250 leaves a remainder and is
    // refused. When parsing failed, micros plays no part because parsed is tested first.
    if (parsed && since % unit == 0 && since >= 0 && since / unit <= 0xFFFFFFFFll) {
        out.putIntLE(static_cast<int>(uint32_t(since / unit)));
        return true;
    }
    const char* example = type == AbiBuiltin::TimePoint ? "2024-01-31T12:00:00.000"
        : type == AbiBuiltin::TimePointSec              ? "2024-01-31T12:00:00"
                                                        : "2024-01-31T12:00:00.500";
    const char* range = type == AbiBuiltin::TimePoint ? ""
        : type == AbiBuiltin::TimePointSec            ? " (whole seconds from 1970 to 2106)"
                                                      : " (half seconds from 2000 to 2068)";
    // One arg call fills all three markers in a single pass, so a %1 inside the quoted JSON stays
    // as it is.
    problem = QString("expected a UTC time like \"%1\"%2, got %3").arg(example, range, describeJson(value));
    return false;
}

bool unpackTime(AbiBuiltin type, AbiByteReader& in, QJsonValue& out)
{
    if (type == AbiBuiltin::TimePoint) {
        int64_t micros = 0;
        if (!in.read(&micros, sizeof micros))
            return false;
        // Three decimals when the time is a whole number of milliseconds, otherwise six, so that
        // no microseconds are lost in the text.
        out = formatChainTime(micros, micros % 1000 == 0 ? 3 : 6);
        return true;
    }
    uint32_t count = 0;
    if (!in.read(&count, sizeof count))
        return false;
    // The count is widened to 64 bits before the multiplication, since even 4295 seconds in
    // microseconds no longer fit in 32 bits.
    out = type == AbiBuiltin::TimePointSec
        ? formatChainTime(int64_t(count) * MICROS_PER_SECOND, 0)
        : formatChainTime(BLOCK_EPOCH_MICROS + int64_t(count) * MICROS_PER_HALF_SECOND, 3);
    return true;
}

bool packKey(AbiBuiltin type, const QJsonValue& value, EOSByteWriter& out, QString& problem)
{
    QByteArray raw;
    // This reason stays when the value is no string, because the && below then skips the text
    // readers that would replace it.
    QString why = "is not a string";
    const bool ok = value.isString() &&
        (type == AbiBuiltin::PublicKey ? publicKeyFromText(value.toString(), raw, why)
                                       : signatureFromText(value.toString(), raw, why));
    if (!ok) {
        problem =
            QString("expected a %1, got %2, which %3")
                .arg(type == AbiBuiltin::PublicKey ? "public key (EOS... or PUB_K1_...)" : "signature (SIG_K1_...)",
                    describeJson(value), why);
        return false;
    }
    // The key type byte, 0 for K1, comes before the raw key or signature. unpackKey refuses any
    // other value here.
    out.put(0);
    out.putBytes(reinterpret_cast<const unsigned char*>(raw.constData()), int(raw.size()));
    return true;
}

bool unpackKey(AbiBuiltin type, AbiByteReader& in, QJsonValue& out)
{
    const int start = in.position();
    uint8_t curve = 0;
    if (!in.readByte(curve))
        return false;
    // Refused before the body is read, because the sizes used below are those of K1 keys and
    // signatures.
    if (curve != 0) {
        in.fail(QString("key type %1 at offset %2 is not K1: only K1 keys and signatures are supported")
                    .arg(curve)
                    .arg(start));
        return false;
    }
    QByteArray raw(type == AbiBuiltin::PublicKey ? ABI_PUBLIC_KEY_BYTES : ABI_SIGNATURE_BYTES, '\0');
    if (!in.read(raw.data(), int(raw.size())))
        return false;
    out = type == AbiBuiltin::PublicKey ? publicKeyToText(raw) : signatureToText(raw);
    return true;
}

// The three types share one tail: a symbol code or symbol is a single 64-bit value, and an asset
// puts its amount in front of that.
bool packSymbolic(AbiBuiltin type, const QJsonValue& value, EOSByteWriter& out, QString& problem)
{
    const QString text = value.toString();
    uint64_t symbol = 0;
    int64_t amount = 0;
    const char* expected = "a symbol code of up to 7 letters A-Z like \"SYS\"";
    bool ok = value.isString();
    if (type == AbiBuiltin::SymbolCode) {
        ok = ok && parseSymbolCode(text, symbol);
    } else if (type == AbiBuiltin::Symbol) {
        expected = "a symbol like \"4,SYS\" (precision 0 to 18)";
        ok = ok && parseSymbol(text, symbol);
    } else {
        expected = "an asset like \"1.0000 SYS\"";
        ok = ok && parseAsset(text, amount, symbol);
    }
    if (!ok) {
        problem = QString("expected %1, got %2").arg(expected, describeJson(value));
        return false;
    }
    // The amount goes first: "1.0000 SYS" packs 10000 as 10 27 and six zero bytes, then the symbol
    // as 04 53 59 53 and four zero bytes.
    if (type == AbiBuiltin::Asset)
        out.putLongLE(amount);
    out.putLongLE(static_cast<long long>(symbol));
    return true;
}

bool unpackSymbolic(AbiBuiltin type, AbiByteReader& in, QJsonValue& out)
{
    const int start = in.position();
    int64_t amount = 0;
    uint64_t symbol = 0;
    // The amount is read only for an asset, and before the symbol, in the order packSymbolic
    // writes them.
    if ((type == AbiBuiltin::Asset && !in.read(&amount, sizeof amount)) || !in.read(&symbol, sizeof symbol))
        return false;
    QString text;
    const bool ok = type == AbiBuiltin::SymbolCode ? formatSymbolCode(symbol, text)
        : type == AbiBuiltin::Symbol               ? formatSymbol(symbol, text)
                                                   : formatAsset(amount, symbol, text);
    // The bytes were there but their symbol has no text form. The offset reported is where the
    // whole value starts, which for an asset is its amount.
    if (!ok) {
        in.fail(QString("%1 at offset %2 has no valid symbol (letters A-Z, precision 0 to 18)")
                    .arg(abiBuiltinName(type))
                    .arg(start));
        return false;
    }
    out = text;
    return true;
}
} // namespace

// The type is used as an index without a range check, so it must be one of the enum values that
// have a row in the table.
QString abiBuiltinName(AbiBuiltin type)
{
    return QString::fromLatin1(builtins[int(type)].name);
}

// Typed is the number as it was written in the JSON source. Only the integer and float helpers use
// it; the others work from value alone.
bool packBuiltin(AbiBuiltin type, const QJsonValue& value, EOSByteWriter& out, QString& problem, const QString& typed)
{
    switch (type) {
    case AbiBuiltin::Bool:
        // Strict on purpose of the type: the numbers 0 and 1 or the text "true" are refused.
        if (!value.isBool()) {
            problem = QString("expected true or false, got %1").arg(describeJson(value));
            return false;
        }
        out.put(value.toBool() ? 1 : 0);
        return true;
    case AbiBuiltin::Float32:
    case AbiBuiltin::Float64:
        return packFloat(type, value, out, problem, typed);
    case AbiBuiltin::Float128:
    case AbiBuiltin::Bytes:
    case AbiBuiltin::Checksum160:
    case AbiBuiltin::Checksum256:
    case AbiBuiltin::Checksum512:
        return packHex(type, value, out, problem);
    case AbiBuiltin::TimePoint:
    case AbiBuiltin::TimePointSec:
    case AbiBuiltin::BlockTimestamp:
        return packTime(type, value, out, problem);
    case AbiBuiltin::Name:
        return packName(value, out, problem);
    case AbiBuiltin::String:
        return packString(value, out, problem);
    case AbiBuiltin::PublicKey:
    case AbiBuiltin::Signature:
        return packKey(type, value, out, problem);
    case AbiBuiltin::SymbolCode:
    case AbiBuiltin::Symbol:
    case AbiBuiltin::Asset:
        return packSymbolic(type, value, out, problem);
    default:
        return packInteger(type, value, out, problem, typed);
    }
}

// False means either that a read failed or that the content was refused through in.fail; in both
// cases out is left as it was.
bool unpackBuiltin(AbiBuiltin type, AbiByteReader& in, QJsonValue& out)
{
    switch (type) {
    case AbiBuiltin::Bool: {
        const int start = in.position();
        uint8_t b = 0;
        if (!in.readByte(b))
            return false;
        // Only the two bytes that packBuiltin writes are accepted, so an unpacked bool packs to
        // the same byte again.
        if (b > 1) {
            in.fail(QString("bool at offset %1 is %2, not 0 or 1").arg(start).arg(b));
            return false;
        }
        out = b == 1;
        return true;
    }
    case AbiBuiltin::Float32:
    case AbiBuiltin::Float64:
        return unpackFloat(type, in, out);
    case AbiBuiltin::Float128:
    case AbiBuiltin::Bytes:
    case AbiBuiltin::Checksum160:
    case AbiBuiltin::Checksum256:
    case AbiBuiltin::Checksum512:
        return unpackHex(type, in, out);
    case AbiBuiltin::TimePoint:
    case AbiBuiltin::TimePointSec:
    case AbiBuiltin::BlockTimestamp:
        return unpackTime(type, in, out);
    case AbiBuiltin::Name: {
        uint64_t value = 0;
        if (!in.read(&value, sizeof value))
            return false;
        out = QString::fromStdString(TypeName::long_name_to_string(static_cast<long long>(value)));
        return true;
    }
    case AbiBuiltin::String: {
        QString text;
        if (!in.readString(text))
            return false;
        out = text;
        return true;
    }
    case AbiBuiltin::PublicKey:
    case AbiBuiltin::Signature:
        return unpackKey(type, in, out);
    case AbiBuiltin::SymbolCode:
    case AbiBuiltin::Symbol:
    case AbiBuiltin::Asset:
        return unpackSymbolic(type, in, out);
    default:
        return unpackInteger(type, in, out);
    }
}

// A neutral value in the JSON form that the type's packer reads: a bool, a number or a text.
QJsonValue builtinPlaceholder(AbiBuiltin type)
{
    switch (type) {
    case AbiBuiltin::Bool:
        return false;
    case AbiBuiltin::Float128:
        // 32 digits for float128's 16 bytes, with the 0x that unpackHex also writes.
        return "0x" + QString(32, '0');
    case AbiBuiltin::Checksum160:
    case AbiBuiltin::Checksum256:
    case AbiBuiltin::Checksum512:
        return QString(2 * fixedSize(type), '0');
    case AbiBuiltin::TimePoint:
        return "1970-01-01T00:00:00.000";
    case AbiBuiltin::TimePointSec:
        return "1970-01-01T00:00:00";
    case AbiBuiltin::BlockTimestamp:
        // The block timestamp epoch, which packs as count 0. A 1970 date would lie before it and
        // packTime would refuse it.
        return "2000-01-01T00:00:00.000";
    case AbiBuiltin::Name:
    case AbiBuiltin::Bytes:
    case AbiBuiltin::String:
    case AbiBuiltin::PublicKey:
    case AbiBuiltin::Signature:
        return "";
    case AbiBuiltin::SymbolCode:
        return "SYS";
    case AbiBuiltin::Symbol:
        return "4,SYS";
    case AbiBuiltin::Asset:
        // Four decimals, to agree with the precision in the symbol placeholder "4,SYS".
        return "0.0000 SYS";
    default:
        // Reached by all the integer types and by float32 and float64.
        return 0;
    }
}
