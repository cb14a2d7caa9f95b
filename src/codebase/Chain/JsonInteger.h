#pragma once

#include <QJsonValue>

// A JSON number that is whole and lies within [min, max], as that integer;
// every other value (another type, a fraction, out of range) reads as 0, so
// user-supplied JSON can never overflow a field.
long long jsonInteger(const QJsonValue& value, long long min, long long max);
