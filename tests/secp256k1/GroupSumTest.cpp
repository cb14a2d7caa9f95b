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
// A z to scale by that is not 1: that of 4G.
FieldElement someScale()
{
    JacobianPoint t;
    t.setAffine(AffinePoint::generator());
    t.setDouble(t);
    t.setDouble(t);
    return t.z;
}

// The sum by setSumScaledAffineVar of a and b, run on the isomorphic curve
// of scale: a goes there as (x scale^2, y scale^3, z), the sum comes back
// with its z times scale.
JacobianPoint scaledSum(const JacobianPoint& a, const AffinePoint& b)
{
    const FieldElement scale = someScale(), scale2 = square(scale);
    JacobianPoint onIsomorphic = a;
    if (!a.infinity) {
        onIsomorphic.x = product(a.x, scale2);
        onIsomorphic.y = product(a.y, product(scale2, scale));
    }
    JacobianPoint sum;
    sum.setSumScaledAffineVar(onIsomorphic, b, scale);
    if (!sum.infinity)
        sum.z = product(sum.z, scale);
    return sum;
}

} // namespace

// The variable-time additions where both points share x: the sum of a point
// and itself is its double, of a point and its negation infinity. Each is
// checked with a point whose z is 1 and with one whose z is not, and in the
// sum onto an isomorphic curve.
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
        QCOMPARE(bytesOf(scaledSum(a, b)), bytesOf(expected));
        // The constant-time formula, which has no branch for the case.
        sum.setSumAffine(a, b);
        QCOMPARE(bytesOf(sum), bytesOf(expected));
    }

    // The scaled sum of points of distinct x, and from infinity, against the
    // plain one.
    void scaledSumOfDistinctPoints_data()
    {
        QTest::addColumn<int>("doublings");
        QTest::newRow("infinity + G") << -1;
        QTest::newRow("2G + G") << 1;
        QTest::newRow("8G + G") << 3;
    }

    void scaledSumOfDistinctPoints()
    {
        QFETCH(int, doublings);
        JacobianPoint a = JacobianPoint::pointAtInfinity();
        if (doublings >= 0)
            a.setAffine(AffinePoint::generator());
        for (int i = 0; i < doublings; ++i)
            a.setDouble(a);
        JacobianPoint expected;
        expected.setSumAffineVar(a, AffinePoint::generator());
        QCOMPARE(bytesOf(scaledSum(a, AffinePoint::generator())), bytesOf(expected));
    }
};

QTEST_GUILESS_MAIN(GroupSumTest)
#include "GroupSumTest.moc"
