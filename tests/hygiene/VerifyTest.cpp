// VERIFY_CHECK is compiled into the test build: each row runs this program
// again to break one invariant, and the child must abort naming the file of
// the check. The valid row shows that correct use trips nothing.

#include "Crypto/FieldElement.h"
#include "Crypto/GroupPoint.h"
#include "Crypto/Scalar.h"

#include <QtTest>

#include <cstring>

namespace {

using namespace ecc;

// Runs in the child process. Each name must equal a row tag of brokenInvariantAborts_data(): a
// misspelled one matches no branch and returns 0, and the parent then sees a normal exit where it
// wants a crash.
int trip(const char* name)
{
    unsigned char bytes[64];
    const AffinePoint g = AffinePoint::generator();
    if (std::strcmp(name, "valid") == 0) {
        FieldElement a = g.x;
        a.setProduct(a, g.y);
        a.normalize();
        a.getBytes(bytes);
        Scalar s = Scalar::fromInt(5);
        s.setSum(s, s);
        AffinePoint p = g;
        p.getBytes(bytes);
        return 0;
    }
    if (std::strcmp(name, "field product beyond magnitude 8") == 0) {
        FieldElement big {{field_detail::M52 * 20, 0, 0, 0, 0}};
        big.setProduct(big, g.x);
    } else if (std::strcmp(name, "bytes of an unnormalized element") == 0) {
        FieldElement wide {{uint64_t(1) << 53, 0, 0, 0, 0}};
        wide.getBytes(bytes);
    } else if (std::strcmp(name, "scalar not below n") == 0) {
        // Four words of ones make 2^256 - 1, which is above n, so the sum starts from an operand
        // out of range.
        Scalar over {{~uint64_t(0), ~uint64_t(0), ~uint64_t(0), ~uint64_t(0)}};
        over.setSum(over, Scalar::fromInt(1));
    } else if (std::strcmp(name, "bytes of infinity") == 0) {
        AffinePoint p = g;
        // The coordinates stay those of the generator, so the flag is the only thing wrong with
        // this point.
        p.infinity = 1;
        p.getBytes(bytes);
    }
    return 0;
}

} // namespace

class VerifyTest : public QObject {
    Q_OBJECT

private slots:
    void brokenInvariantAborts_data();
    void brokenInvariantAborts();
};

void VerifyTest::brokenInvariantAborts_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("valid") << QString();
    // The colon closes the file name, which keeps a check in FieldElement.h apart from one in
    // FieldElement.cpp.
    QTest::newRow("field product beyond magnitude 8") << "FieldElement.h:";
    QTest::newRow("bytes of an unnormalized element") << "FieldElement.cpp:";
    QTest::newRow("scalar not below n") << "Scalar.cpp:";
    QTest::newRow("bytes of infinity") << "GroupPoint.cpp:";
}

void VerifyTest::brokenInvariantAborts()
{
    QFETCH(QString, file);
    QProcess child;
    // The row's tag travels as the third argument, so tag and name in trip() are one and the same
    // string.
    child.start(QCoreApplication::applicationFilePath(), {"--trip", QTest::currentDataTag()});
    QVERIFY(child.waitForFinished(30000));
    const QString errors = QString::fromLocal8Bit(child.readAllStandardError());
    if (file.isEmpty()) {
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        return;
    }
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    QVERIFY2(errors.contains(file) && errors.contains("VERIFY_CHECK("), qPrintable(errors));
}

int main(int argc, char** argv)
{
    // The child has to branch off before QTest reads the arguments, or QTest would take them as
    // its own options and test functions.
    if (argc == 3 && std::strcmp(argv[1], "--trip") == 0)
        return trip(argv[2]);
    QCoreApplication app(argc, argv);
    VerifyTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "VerifyTest.moc"
