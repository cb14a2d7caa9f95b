#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <random>

// Seed of the random cases: FERROWICK_TEST_SEED when set, otherwise a fresh
// one. It is printed so that a failing run can be replayed exactly.
inline quint64 testSeed()
{
    static const quint64 seed = [] {
        bool ok = false;
        quint64 s = qEnvironmentVariable("FERROWICK_TEST_SEED").toULongLong(&ok);
        if (!ok) {
            std::random_device device;
            s = quint64(device()) << 32 | device();
        }
        qInfo("random cases use FERROWICK_TEST_SEED=%llu", static_cast<unsigned long long>(s));
        return s;
    }();
    return seed;
}

inline QByteArray randomBytes(std::mt19937_64& rng, int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& b : bytes)
        b = char(rng());
    return bytes;
}
