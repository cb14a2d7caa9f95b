// Every heap block freed while a row runs is searched for the row's secret
// bytes: the program's operator new and delete are replaced by ones that
// remember each block's size, so the whole block can be read as it is
// handed back.

#include "Crypto/SecretBytes.h"
#include "Crypto/Sha512.h"
#include "Wallet/SecretStrings.h"

#include <QtTest>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>

namespace {

constexpr size_t header = alignof(std::max_align_t);

const char* needle = nullptr;
size_t needleSize = 0;
int blocksWithSecret = 0;

void inspect(const unsigned char* block, size_t size)
{
    if (!needle || size < needleSize)
        return;
    for (size_t i = 0; i + needleSize <= size; ++i) {
        if (std::memcmp(block + i, needle, needleSize) == 0) {
            ++blocksWithSecret;
            return;
        }
    }
}

// How many blocks freed during work held the secret.
int freedHolding(const QByteArray& secret, const std::function<void()>& work)
{
    blocksWithSecret = 0;
    needle = secret.constData();
    needleSize = size_t(secret.size());
    work();
    needle = nullptr;
    return blocksWithSecret;
}

QByteArray pattern()
{
    return QByteArray("secret key bytes, 32 of them!!!").left(32);
}

template<typename Vector> Vector filled()
{
    const QByteArray p = pattern();
    return Vector(p.begin(), p.end());
}

} // namespace

void* operator new(size_t size)
{
    auto* raw = static_cast<unsigned char*>(std::malloc(size + header));
    if (!raw)
        throw std::bad_alloc();
    std::memcpy(raw, &size, sizeof size);
    return raw + header;
}

void operator delete(void* block) noexcept
{
    if (!block)
        return;
    auto* raw = static_cast<unsigned char*>(block) - header;
    size_t size;
    std::memcpy(&size, raw, sizeof size);
    inspect(static_cast<unsigned char*>(block), size);
    std::free(raw);
}

void* operator new[](size_t size)
{
    return operator new(size);
}
void operator delete[](void* block) noexcept
{
    operator delete(block);
}
void operator delete(void* block, size_t) noexcept
{
    operator delete(block);
}
void operator delete[](void* block, size_t) noexcept
{
    operator delete(block);
}

class CleanseTest : public QObject {
    Q_OBJECT

private slots:
    void freedBlocksHoldNoSecret_data();
    void freedBlocksHoldNoSecret();
    void keyTextsClearedWhenSoleHolder_data();
    void keyTextsClearedWhenSoleHolder();
};

using Work = std::function<void()>;
Q_DECLARE_METATYPE(Work)

void CleanseTest::freedBlocksHoldNoSecret_data()
{
    QTest::addColumn<Work>("work");
    QTest::addColumn<bool>("leaves");

    // Shows that the search finds a secret a plain vector leaves behind.
    QTest::newRow("plain vector, destroyed") << Work([] { filled<std::vector<unsigned char>>(); }) << true;
    QTest::newRow("destroyed") << Work([] { filled<SecretBytes>(); }) << false;
    QTest::newRow("grown into a new block") << Work([] {
        SecretBytes s = filled<SecretBytes>();
        s.resize(4096);
        std::memset(s.data(), 0, s.size());
    }) << false;
    QTest::newRow("assigned over") << Work([] {
        SecretBytes s = filled<SecretBytes>();
        s = SecretBytes(64, 0);
    }) << false;
    QTest::newRow("moved from") << Work([] {
        SecretBytes s = filled<SecretBytes>();
        SecretBytes t = std::move(s);
        s.assign(16, 0);
    }) << false;
    QTest::newRow("secret text") << Work([] { filled<SecretText>(); }) << false;
    QTest::newRow("password digest on the heap") << Work([] {
        auto* digest = new sha512;
        std::memcpy(digest->data(), pattern().constData(), 32);
        delete digest;
    }) << false;
}

void CleanseTest::freedBlocksHoldNoSecret()
{
    QFETCH(Work, work);
    QFETCH(bool, leaves);
    QCOMPARE(freedHolding(pattern(), work) > 0, leaves);
}

// Qt strings live in blocks of their own allocator, out of the search's
// sight; the wallet's key texts are looked at in place instead, while still
// held. A text another copy still needs must stay as it is.
void CleanseTest::keyTextsClearedWhenSoleHolder_data()
{
    QTest::addColumn<int>("sharing");
    QTest::addColumn<bool>("cleared");
    QTest::newRow("sole holder") << 0 << true;
    QTest::newRow("text shared with a copy") << 1 << false;
    QTest::newRow("map shared with a copy") << 2 << false;
}

void CleanseTest::keyTextsClearedWhenSoleHolder()
{
    QFETCH(int, sharing);
    QFETCH(bool, cleared);
    const QString wif = QString::fromLatin1(pattern());
    QMap<QString, QString> keys {{"EOSpublic", QString(wif.constData(), wif.size())}};
    const QString textCopy = sharing == 1 ? qAsConst(keys).first() : QString();
    const QMap<QString, QString> mapCopy = sharing == 2 ? keys : QMap<QString, QString>();
    const QChar* text = qAsConst(keys).first().constData();
    cleanseValues(keys);
    QCOMPARE(QString(text, wif.size()) == QString(wif.size(), QChar(0)), cleared);
    QCOMPARE(qAsConst(keys).first().constData(), text);
}

QTEST_GUILESS_MAIN(CleanseTest)
#include "CleanseTest.moc"
