/*
 * Converts between JSON values and integers of up to 128 bits. Input is first reduced to a sign
 * and a magnitude, whether it came as a decimal string, as the written text of a number or as a Qt
 * number; one range check then serves them all, and the result is stored as a two's-complement
 * pattern. Output goes the other way: the pattern is split into sign and magnitude, then written
 * as a number or a string.
 */
#include "Chain/AbiInteger.h"

#include "Chain/AbiText.h"

#include <QVariant>

#include <cmath>

namespace {
// Up to this value each integer has a double of its own; 2^53 + 1 would already round to 2^53.
constexpr double EXACT_DOUBLE_LIMIT = 9007199254740992.0; // 2^53

// The largest magnitude allowed for a sign: for int8, 127 when positive and 128 when negative; for
// an unsigned type, 0 when negative.
AbiUInt128 maxMagnitude(AbiIntegerType type, bool negative)
{
    const int valueBits = type.isSigned ? type.bits - 1 : type.bits;
    // Shifting a 128-bit value by 128 is undefined, so the full width is a case of its own.
    const AbiUInt128 limit = valueBits == 128 ? ~AbiUInt128(0) : (AbiUInt128(1) << valueBits) - 1;
    return negative ? (type.isSigned ? limit + 1 : 0) : limit;
}

QString decimal(bool negative, AbiUInt128 magnitude)
{
    // Filled from the end; 2^128 - 1 has 39 digits, so 48 leaves room for the sign.
    char digits[48];
    int at = sizeof digits;
    do {
        digits[--at] = char('0' + int(magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative)
        digits[--at] = '-';
    return QString::fromLatin1(digits + at, int(sizeof digits) - at);
}

QString rangeText(AbiIntegerType type)
{
    const QString low = type.isSigned ? decimal(true, maxMagnitude(type, true)) : QString("0");
    return QString("%1 (%2 to %3)").arg(type.name, low, decimal(false, maxMagnitude(type, false)));
}

// Digits beyond the range stop the parse early, so a huge text costs no
// more than its first few dozen characters.
bool parseDecimal(QStringView text, bool& negative, AbiUInt128& magnitude, bool& overflow)
{
    negative = text.startsWith(QLatin1Char('-'));
    const QStringView digits = negative ? text.mid(1) : text;
    if (digits.isEmpty())
        return false;
    magnitude = 0;
    overflow = false;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        const AbiUInt128 next = magnitude * 10 + AbiUInt128(c.unicode() - '0');
        // Unsigned arithmetic wraps silently, so the old value is tested against the largest that
        // can be multiplied by 10; the second test catches a wrap from adding the digit.
        if (magnitude > ~AbiUInt128(0) / 10 || next < magnitude * 10) {
            overflow = true;
            return true;
        }
        magnitude = next;
    }
    return true;
}

// Whether a double holds the integer exactly: its bits past the lowest set
// one fit the 53 of a double's significand.
bool exactInDouble(AbiUInt128 magnitude)
{
    // 2^60 shifts down to 1 and passes; 2^53 + 1 is odd, stays as it is and fails.
    while (magnitude != 0 && (magnitude & 1) == 0)
        magnitude >>= 1;
    return magnitude < (AbiUInt128(1) << 53);
}
} // namespace

bool jsonToInteger(
    const QJsonValue& value, AbiIntegerType type, AbiUInt128& out, QString& problem, const QString& typed)
{
    bool negative = false;
    AbiUInt128 magnitude = 0;
    bool overflow = false;
    // The written text wins over the parsed double, which may already have been rounded.
    const bool fromText = value.isDouble() && !typed.isNull();
    const QString shown = fromText ? typed : describeJson(value);
    const auto expected = [&] { return QString("expected an integer %1, got %2").arg(rangeText(type), shown); };
    if (fromText) {
        if (typed.contains(QLatin1Char('.')) || typed.contains(QLatin1Char('e')) || typed.contains(QLatin1Char('E'))) {
            problem = expected() + ", which has a fraction or an exponent";
            return false;
        }
        if (!parseDecimal(typed, negative, magnitude, overflow)) {
            problem = expected();
            return false;
        }
        if (!overflow && !exactInDouble(magnitude)) {
            problem = QString("%1 is too large to be exact as a JSON number: write it as a string").arg(typed);
            return false;
        }
    } else if (value.isString()) {
        if (!parseDecimal(value.toString(), negative, magnitude, overflow)) {
            problem = expected();
            return false;
        }
    } else if (value.isDouble()) {
        const QVariant number = value.toVariant();
        if (number.type() == QVariant::LongLong) {
            const qlonglong n = number.toLongLong();
            negative = n < 0;
            // Negating after widening to 128 bits also works for the lowest 64-bit value, whose
            // magnitude no qlonglong can hold.
            magnitude = negative ? AbiUInt128(0) - AbiUInt128(n) : AbiUInt128(n);
        } else {
            const double d = value.toDouble();
            if (!std::isfinite(d) || std::trunc(d) != d) {
                problem = expected();
                return false;
            }
            if (std::fabs(d) > EXACT_DOUBLE_LIMIT) {
                problem = QString("%1 is too large to be exact as a JSON number: write it as a string")
                              .arg(describeJson(value));
                return false;
            }
            negative = d < 0;
            magnitude = AbiUInt128(std::fabs(d));
        }
    } else {
        problem = expected();
        return false;
    }
    if (negative && magnitude == 0)
        negative = false;
    // After an overflow the magnitude holds only the leading digits, so the flag must count by
    // itself.
    if (overflow || magnitude > maxMagnitude(type, negative)) {
        problem = QString("%1 is out of range for %2").arg(shown, rangeText(type));
        return false;
    }
    // For -1 this sets all 128 bits, so the low bytes are right for a narrower signed type too.
    out = negative ? AbiUInt128(0) - magnitude : magnitude;
    return true;
}

AbiUInt128 signExtend(AbiUInt128 pattern, int bits)
{
    if (bits >= 128)
        return pattern;
    const AbiUInt128 mask = (AbiUInt128(1) << bits) - 1;
    pattern &= mask;
    // For 8 bits, FF has its top bit set and becomes -1, while 7F stays 127.
    if ((pattern >> (bits - 1)) & 1)
        pattern |= ~mask;
    return pattern;
}

QJsonValue integerToJson(AbiUInt128 pattern, AbiIntegerType type)
{
    // Unsigned patterns are used as they come, so bits above the type's width must be clear.
    const AbiUInt128 value = type.isSigned ? signExtend(pattern, type.bits) : pattern;
    const bool negative = type.isSigned && (value >> 127) != 0;
    const AbiUInt128 magnitude = negative ? AbiUInt128(0) - value : value;
    // 4294967295 is written as a number, 4294967296 as a string.
    if (magnitude <= 0xFFFFFFFFu)
        return QJsonValue(negative ? -qint64(magnitude) : qint64(magnitude));
    return decimal(negative, magnitude);
}
