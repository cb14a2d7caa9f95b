#include "Crypto/GroupPoint.h"

#include <QtTest>

using namespace ecc;

namespace {
QByteArray bytesOf(const JacobianPoint& point)
{
    if (point.infinity)
        return "infinity";
    AffinePoint affine = toAffineVar(point);
    QByteArray bytes(64, '\0');
    affine.getBytes(reinterpret_cast<unsigned char*>(bytes.data()));
    return bytes.toHex();
}
} // namespace

// The variable-time additions where both points share x: the sum of a point
// and itself is its double, of a point and its negation infinity. Each is
// checked with a point whose z is 1 and with one whose z is not.
class GroupSumTest : public QObject {
    Q_OBJECT

private slots:
    void sameX_data()
    {
        QTest::addColumn<bool>("doubled");
        QTest::addColumn<bool>("negated");
        QTest::newRow("G + G") << false << false;
        QTest::newRow("G + -G") << false << true;
        QTest::newRow("2G + 2G, z not 1") << true << false;
        QTest::newRow("2G + -2G, z not 1") << true << true;
    }

    void sameX()
    {
        QFETCH(bool, doubled);
        QFETCH(bool, negated);
        JacobianPoint a;
        a.setAffine(AffinePoint::generator());
        if (doubled)
            a.setDouble(a);
        AffinePoint b = toAffineVar(a);
        if (negated)
            b.setNegation(b);
        JacobianPoint bJacobian;
        bJacobian.setAffine(b);

        JacobianPoint expected;
        if (negated)
            expected = JacobianPoint::pointAtInfinity();
        else
            expected.setDouble(a);
        JacobianPoint sum;
        sum.setSumAffineVar(a, b);
        QCOMPARE(bytesOf(sum), bytesOf(expected));
        sum.setSumVar(a, bJacobian);
        QCOMPARE(bytesOf(sum), bytesOf(expected));
        sum.setSumVar(bJacobian, a);
        QCOMPARE(bytesOf(sum), bytesOf(expected));
        // The constant-time formula, which has no branch for the case.
        sum.setSumAffine(a, b);
        QCOMPARE(bytesOf(sum), bytesOf(expected));
    }
};

QTEST_GUILESS_MAIN(GroupSumTest)
#include "GroupSumTest.moc"
