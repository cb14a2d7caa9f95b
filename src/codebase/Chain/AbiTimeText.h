#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>

// UTC times in the chain's JSON form, "2024-01-31T12:00:00.500": no zone,
// years 0000 to 9999, microseconds since 1970-01-01.

// A fraction of up to six digits and a trailing "Z" are accepted.
bool parseChainTime(QStringView text, int64_t& microseconds);
// fractionDigits is 0, 3 or 6; the time is cut to that many digits.
QString formatChainTime(int64_t microseconds, int fractionDigits);
