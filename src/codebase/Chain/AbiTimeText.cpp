/*
 * Converts between time text and signed microseconds since 1970 with integer arithmetic alone.
 * Parsing checks the layout, the digits and the ranges in that order, then adds the time of day to
 * a day number. Formatting splits the value into fraction, days and date, rounding down so that
 * times before 1970 come out right.
 */
#include "Chain/AbiTimeText.h"

#include <cstdio>

namespace {
constexpr int64_t MICROS_PER_SECOND = 1000000;
constexpr int64_t SECONDS_PER_DAY = 86400;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's
// days_from_civil), so no time zone or date library takes part.
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d)
{
    // January and February count as the end of the previous year, which puts the leap day last in
    // a year that starts in March.
    y -= m <= 2;
    // An era is 400 years, or 146097 days. Negative years are shifted first because C++ division
    // rounds toward zero.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // With March as month 0, the term gives the days before the month: April is month 1, and (153
    // + 2) / 5 is 31.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the number of days from 0000-03-01 to 1970-01-01, which makes the latter day 0.
    return era * 146097 + doe - 719468;
}

void civilFromDays(int64_t z, int64_t& y, int& m, int& d)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. The last term keeps the final day of an era,
    // 146096, in year 399; without it the result would be 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2);
}

// The caller must make sure that at + count lies within the text. Only ASCII digits pass, so signs
// and spaces are refused.
bool digits(QStringView text, int at, int count, int& out)
{
    out = 0;
    for (int i = at; i < at + count; ++i) {
        const ushort c = text[i].unicode();
        if (c < '0' || c > '9')
            return false;
        out = out * 10 + (c - '0');
    }
    return true;
}

int daysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

int64_t floorDiv(int64_t a, int64_t b)
{
    // Division truncates toward zero, so an inexact negative quotient is lowered by one: -1 /
    // 86400 gives -1, not 0.
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}
} // namespace

bool parseChainTime(QStringView text, int64_t& microseconds)
{
    if (text.endsWith(QLatin1Char('Z')))
        text.chop(1);
    // The length test comes first because the index checks after it rely on it. 19 is the length
    // without a fraction.
    if (text.size() < 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':')
        return false;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!digits(text, 0, 4, year) || !digits(text, 5, 2, month) || !digits(text, 8, 2, day) ||
        !digits(text, 11, 2, hour) || !digits(text, 14, 2, minute) || !digits(text, 17, 2, second))
        return false;
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 || minute > 59 || second > 59)
        return false;
    int fraction = 0;
    if (text.size() > 19) {
        // The count leaves out the dot. For ".5" it is 1, and the loop below scales 5 up to 500000
        // microseconds.
        const int count = int(text.size()) - 20;
        if (text[19] != '.' || count < 1 || count > 6 || !digits(text, 20, count, fraction))
            return false;
        for (int i = count; i < 6; ++i)
            fraction *= 10;
    }
    const int64_t seconds = daysFromCivil(year, month, day) * SECONDS_PER_DAY + hour * 3600 + minute * 60 + second;
    microseconds = seconds * MICROS_PER_SECOND + fraction;
    return true;
}

QString formatChainTime(int64_t microseconds, int fractionDigits)
{
    const int64_t seconds = floorDiv(microseconds, MICROS_PER_SECOND);
    // From the remainder, not from seconds * MICROS_PER_SECOND: near the
    // ends of the range that product does not fit in 64 bits.
    int64_t micros = microseconds % MICROS_PER_SECOND;
    // For -1 microsecond the seconds are -1 and the remainder becomes 999999, giving
    // 1969-12-31T23:59:59.999999.
    if (micros < 0)
        micros += MICROS_PER_SECOND;
    const int64_t days = floorDiv(seconds, SECONDS_PER_DAY);
    const int64_t inDay = seconds - days * SECONDS_PER_DAY;
    int64_t year = 0;
    int month = 0, day = 0;
    civilFromDays(days, year, month, day);
    char text[64];
    int length = std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02d:%02d:%02d", static_cast<long long>(year),
        month, day, int(inDay / 3600), int(inDay / 60 % 60), int(inDay % 60));
    if (fractionDigits == 3)
        length += std::snprintf(text + length, sizeof text - size_t(length), ".%03d", int(micros / 1000));
    else if (fractionDigits == 6)
        length += std::snprintf(text + length, sizeof text - size_t(length), ".%06d", int(micros));
    return QString::fromLatin1(text, length);
}
