#include "Crypto/CpuFeatures.h"

#include <QtTest>

// The crypto tests run twice, once as they are and once with
// FERROWICK_CPU=portable; this one makes sure the two runs took different
// paths, reading the processor's extensions from the kernel rather than
// from CPUID as the library does.

namespace {

QSet<QByteArray> kernelCpuFlags()
{
    QFile cpuinfo("/proc/cpuinfo");
    if (!cpuinfo.open(QIODevice::ReadOnly))
        return {};
    for (QByteArray line = cpuinfo.readLine(); !line.isEmpty(); line = cpuinfo.readLine()) {
        if (!line.startsWith("flags"))
            continue;
        QSet<QByteArray> flags;
        for (const QByteArray& flag : line.mid(line.indexOf(':') + 1).simplified().split(' '))
            flags.insert(flag);
        return flags;
    }
    return {};
}

QByteArray expectedPath()
{
    if (qgetenv("FERROWICK_CPU") == "portable")
        return "portable";
    const QSet<QByteArray> flags = kernelCpuFlags();
    QByteArrayList paths;
    if (flags.contains("sha_ni") && flags.contains("sse4_1"))
        paths << "sha256:sha-ni";
    if (flags.contains("avx2") && flags.contains("bmi1") && flags.contains("bmi2"))
        paths << "sha512:avx2";
    const bool aes = flags.contains("aes") && flags.contains("sse4_1");
    if (aes)
        paths << "aes:aes-ni";
    if (aes && flags.contains("avx2") && flags.contains("bmi1") && flags.contains("bmi2") && flags.contains("vaes"))
        paths << "aes-cbc-decrypt:vaes";
    return paths.isEmpty() ? "portable" : paths.join(' ');
}

} // namespace

class CryptoPathTest : public QObject {
    Q_OBJECT

private slots:
    void activePath();
};

void CryptoPathTest::activePath()
{
    QCOMPARE(QByteArray(crypto_active_path()), expectedPath());
}

QTEST_APPLESS_MAIN(CryptoPathTest)
#include "CryptoPathTest.moc"
