/*
 * Converts symbol codes, symbols and assets between text and the integers they are packed as. An
 * asset holds a symbol and a symbol holds a code, so parseSymbolCode and formatSymbolCode decide
 * the letters for all three forms. Failure is reported by false alone, and an out-parameter may
 * then be partly changed.
 */
#include "Chain/AbiAssetText.h"

namespace {
constexpr int MAX_CODE_LETTERS = 7;

// QChar::isDigit would also accept digits of other scripts, whose code minus '0' is no digit
// value.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// True for empty text, so callers check for emptiness themselves.
bool allDigits(QStringView text)
{
    for (const QChar c : text) {
        if (!isDigit(c))
            return false;
    }
    return true;
}
} // namespace

// The first letter goes into the lowest byte: "SYS" gives 0x535953. Empty text passes with code 0,
// which parseAsset rules out itself.
bool parseSymbolCode(QStringView text, uint64_t& code)
{
    if (text.size() > MAX_CODE_LETTERS)
        return false;
    code = 0;
    for (int i = 0; i < text.size(); ++i) {
        const ushort c = text[i].unicode();
        if (c < 'A' || c > 'Z')
            return false;
        code |= uint64_t(c) << (8 * i);
    }
    return true;
}

bool parseSymbol(QStringView text, uint64_t& symbol)
{
    const int comma = int(text.indexOf(QLatin1Char(',')));
    // One or two digits before the comma keep toInt within 0 to 99.
    if (comma < 1 || comma > 2 || !allDigits(text.left(comma)))
        return false;
    const int precision = text.left(comma).toInt();
    uint64_t code = 0;
    if (precision > ABI_MAX_PRECISION || !parseSymbolCode(text.mid(comma + 1), code))
        return false;
    // Seven letters take 56 bits, so the shift loses nothing: "4,SYS" gives 0x53595304.
    symbol = code << 8 | uint64_t(precision);
    return true;
}

bool parseAsset(QStringView text, int64_t& amount, uint64_t& symbol)
{
    const int space = int(text.indexOf(QLatin1Char(' ')));
    if (space < 1 || space > 40)
        return false;
    const QStringView number = text.left(space);
    const QStringView codeText = text.mid(space + 1);
    const bool negative = number.startsWith(QLatin1Char('-'));
    const QStringView unsignedPart = negative ? number.mid(1) : number;
    const int dot = int(unsignedPart.indexOf(QLatin1Char('.')));
    const QStringView whole = dot < 0 ? unsignedPart : unsignedPart.left(dot);
    const QStringView fraction = dot < 0 ? QStringView() : unsignedPart.mid(dot + 1);
    if (whole.isEmpty() || !allDigits(whole) || !allDigits(fraction) || (dot >= 0 && fraction.isEmpty()) ||
        fraction.size() > ABI_MAX_PRECISION)
        return false;
    uint64_t code = 0;
    if (codeText.isEmpty() || !parseSymbolCode(codeText, code))
        return false;
    uint64_t magnitude = 0;
    for (const QStringView part : {whole, fraction}) {
        for (const QChar c : part) {
            const uint64_t digit = uint64_t(c.unicode() - '0');
            // The bound is 2^63, one above INT64_MAX for the lowest negative amount, and is tested
            // before multiplying so nothing wraps. Whole and fraction digits run together:
            // "1.0000" gives 10000.
            if (magnitude > (uint64_t(INT64_MAX) + 1 - digit) / 10)
                return false;
            magnitude = magnitude * 10 + digit;
        }
    }
    if (!negative && magnitude > uint64_t(INT64_MAX))
        return false;
    amount = negative ? int64_t(0 - magnitude) : int64_t(magnitude);
    symbol = code << 8 | uint64_t(fraction.size());
    return true;
}

bool formatSymbolCode(uint64_t code, QString& text)
{
    text.clear();
    for (; code != 0; code >>= 8) {
        const char c = char(code & 0xFF);
        // A zero byte below a letter is refused here, as is an eighth letter.
        if (c < 'A' || c > 'Z' || text.size() == MAX_CODE_LETTERS)
            return false;
        text.append(QLatin1Char(c));
    }
    return true;
}

bool formatSymbol(uint64_t symbol, QString& text)
{
    const int precision = int(symbol & 0xFF);
    QString code;
    if (precision > ABI_MAX_PRECISION || !formatSymbolCode(symbol >> 8, code))
        return false;
    text = QString::number(precision) + ',' + code;
    return true;
}

bool formatAsset(int64_t amount, uint64_t symbol, QString& text)
{
    const int precision = int(symbol & 0xFF);
    QString code;
    if (precision > ABI_MAX_PRECISION || !formatSymbolCode(symbol >> 8, code))
        return false;
    // Negating as unsigned keeps INT64_MIN exact, where negating the int64 would overflow.
    const uint64_t magnitude = amount < 0 ? 0 - uint64_t(amount) : uint64_t(amount);
    QString digits = QString::number(magnitude);
    // Zeros are added until one digit stands before the point: 5 at precision 4 becomes "00005",
    // then "0.0005".
    if (digits.size() <= precision)
        digits.prepend(QString(precision + 1 - digits.size(), '0'));
    if (precision > 0)
        digits.insert(digits.size() - precision, '.');
    text = (amount < 0 ? "-" : "") + digits + ' ' + code;
    return true;
}
