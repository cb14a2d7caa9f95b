/*
 * Checks the text typed as a table key bound against its key type, and words the refusal.
 * boundProblem asks readable, which picks a check by type; primary and i64 keys go through
 * readScope, which also tells callers what form a text has. Numbers are compared as text, since
 * 128 and 256 bit values don't fit the built-in integer types.
 */
#include "Jobs/TableKeys.h"

#include "Chain/NameRule.h"

#include <QRegularExpression>

#include <cmath>

namespace {

const QString uint64Max = QStringLiteral("18446744073709551615");
const QString uint128Max = QStringLiteral("340282366920938463463374607431768211455");
const QString uint256Max =
    QStringLiteral("115792089237316195423570985008687907853269984665640564039457584007913129639935");

bool matches(const QString& pattern, const QString& text)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(text).hasMatch();
}

// Decimal digits of a value no larger than max; leading zeros count for nothing.
bool decimalUpTo(const QString& text, const QString& max)
{
    if (!matches("[0-9]+", text))
        return false;
    int first = 0;
    // Stops before the last digit, so "000" becomes "0" and "007" becomes "7".
    while (first < text.size() - 1 && text[first] == '0')
        ++first;
    const QString digits = text.mid(first);
    // Digit strings of equal length sort as their numbers do, so 18446744073709551616, one above
    // uint64Max, is refused at its last digit.
    return digits.size() < max.size() || (digits.size() == max.size() && digits <= max);
}

bool isFloat(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) && matches("[-+]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][-+]?[0-9]+)?", text);
}

bool isName(const QString& text)
{
    // Empty text counts as a name, so an empty bound passes for name, i64 and primary keys.
    return text.isEmpty() || nameProblem(QString(), text).isEmpty();
}

bool isSymbol(const QString& text)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QRegularExpression::anchoredPattern("([0-9]{1,2}),[A-Z]{1,7}")).match(text);
    // Two digits could reach 99, so the limit is tested apart: 18,SYS passes and 19,SYS doesn't.
    return match.hasMatch() && match.captured(1).toInt() <= 18;
}

// An unsigned integer of the width as decimal digits or 0x and hexadecimal.
bool wideInteger(const QString& text, int bits, const QString& max)
{
    // Four bits a digit allow 32 hexadecimal digits for 128 bits. Leading zeros count here, unlike
    // in decimal.
    return decimalUpTo(text, max) || matches(QString("0x[0-9a-fA-F]{1,%1}").arg(bits / 4), text);
}

// Its branches follow the order of those in readable; change both together, or a refusal will
// describe another rule than the one applied.
QString expected(const QString& keyType, bool primary)
{
    if (keyType == "name")
        return nameRule;
    if (primary || keyType == "i64")
        return "It takes a number up to " + uint64Max +
            ", a name, a symbol such as 4,SYS or a symbol code such as SYS.";
    if (keyType == "i128" || keyType == "i256")
        return QString("It takes a number of up to %1 bits, in decimal or as 0x and hexadecimal digits.")
            .arg(keyType.mid(1));
    if (keyType == "sha256")
        return "It takes 64 hexadecimal digits.";
    if (keyType == "ripemd160")
        return "It takes 40 hexadecimal digits.";
    return "It takes a decimal number such as 12.5 or 1e-3.";
}

bool readable(const QString& text, const QString& keyType, bool primary)
{
    if (keyType == "name")
        return isName(text);
    // A primary key of any type but name is read as a scope, whatever keyType says.
    if (primary || keyType == "i64")
        return readScope(text) != ScopeReading::Unreadable;
    if (keyType == "i128")
        return wideInteger(text, 128, uint128Max);
    if (keyType == "i256")
        return wideInteger(text, 256, uint256Max);
    if (keyType == "sha256")
        return matches("[0-9a-fA-F]{64}", text);
    if (keyType == "ripemd160")
        return matches("[0-9a-fA-F]{40}", text);
    // Both float types end here, as would a type added to tableKeyTypes without a branch of its
    // own.
    return isFloat(text);
}

} // namespace

ScopeReading readScope(const QString& text)
{
    // Numbers are tried first, so digits that would also pass as a name are read as a number.
    if (decimalUpTo(text, uint64Max))
        return ScopeReading::Number;
    if (isName(text))
        return ScopeReading::Name;
    if (isSymbol(text))
        return ScopeReading::Symbol;
    if (matches("[A-Z]{1,7}", text))
        return ScopeReading::SymbolCode;
    return ScopeReading::Unreadable;
}

const QStringList& tableKeyTypes()
{
    static const QStringList types {"i64", "i128", "i256", "float64", "float128", "sha256", "ripemd160", "name"};
    return types;
}

// Returns an empty string when the bound is readable.
QString boundProblem(const QString& label, const QString& text, const QString& keyType, bool primary)
{
    if (readable(text, keyType, primary))
        return QString();
    const QString key = primary && keyType != "name" ? QStringLiteral("the primary key") : keyType;
    return QString("The %1 \"%2\" is not a key of type %3. %4").arg(label, text, key, expected(keyType, primary));
}
