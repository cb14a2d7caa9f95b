#include "Chain/JsonInteger.h"

#include <QVariant>

#include <cmath>

long long jsonInteger(const QJsonValue& value, long long min, long long max)
{
    if (!value.isDouble())
        return 0;
    // Qt keeps a whole number within 64 bits exactly, beyond what a double
    // holds.
    const QVariant exact = value.toVariant();
    if (exact.type() == QVariant::LongLong) {
        const qlonglong n = exact.toLongLong();
        return n >= min && n <= max ? n : 0;
    }
    const double d = value.toDouble();
    // max + 1.0 is exact or rounds up to the next power of two, so the
    // strict comparison admits max itself and nothing beyond it.
    const bool inRange = d >= static_cast<double>(min) && d < static_cast<double>(max) + 1.0;
    if (!std::isfinite(d) || std::trunc(d) != d || !inRange)
        return 0;
    return static_cast<long long>(d);
}
