#include "Crypto/PrecomputedPoints.h"
#include "PointTables.h"

#include <QtTest>

#include <cstring>
#include <memory>

// The point tables the library ships are the ones the group law gives: a
// change to the comb or the window sizes that is not followed by running
// crypto_tablegen shows up here.

class PrecomputedPointsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void matchesGroupLaw_data();
    void matchesGroupLaw();

private:
    std::unique_ptr<ecc::PointTables> computed;
};

void PrecomputedPointsTest::initTestCase()
{
    computed = std::make_unique<ecc::PointTables>();
    ecc::computePointTables(*computed);
}

void PrecomputedPointsTest::matchesGroupLaw_data()
{
    QTest::addColumn<int>("table");
    QTest::newRow("comb") << 0;
    QTest::newRow("odd multiples of G") << 1;
    QTest::newRow("odd multiples of 2^128 G") << 2;
}

void PrecomputedPointsTest::matchesGroupLaw()
{
    QFETCH(int, table);
    const ecc::StoredPoint* shipped[] = {&ecc::combTable[0][0], ecc::generatorMultiples, ecc::generator128Multiples};
    const ecc::StoredPoint* expected[] = {&computed->comb[0][0], computed->generator, computed->generator128};
    const int counts[] = {ecc::COMB_BLOCKS * ecc::COMB_ENTRIES, ecc::GENERATOR_MULTIPLES, ecc::GENERATOR_MULTIPLES};
    for (int i = 0; i < counts[table]; ++i)
        QVERIFY2(std::memcmp(&shipped[table][i], &expected[table][i], sizeof(ecc::StoredPoint)) == 0,
            qPrintable(QString("entry %1 differs; run crypto_tablegen").arg(i)));
}

QTEST_APPLESS_MAIN(PrecomputedPointsTest)
#include "PrecomputedPointsTest.moc"
