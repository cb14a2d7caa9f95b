// After a wallet is locked, after a signature, and after the wallet manager
// is gone (Ferrowick closing), no copy of a private key, its WIF and
// hexadecimal texts, a wallet password or the cipher key derived from it is
// left anywhere in the process's writable memory.

#include "MemoryScan.h"

#include "Chain/SignedTransaction.h"
#include "Crypto/EosKey.h"
#include "Crypto/Sha512.h"
#include "Wallet/DigestWords.h"
#include "Wallet/EOSWalletManager.h"
#include "Wallet/SecretStrings.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <string>

namespace {

const QString WALLET = "scanned";

// The decimal texts of the digest words that hold the cipher key, as the
// wallet's container writes them, added digit by digit.
void addKeyWords(MemoryScan& scan, const sha512& derived)
{
    for (int word = 0; word < 2; ++word) {
        quint64 value = digestWord(derived, word);
        char digits[20];
        int count = 0;
        do {
            digits[19 - count++] = char('0' + value % 10);
            value /= 10;
        } while (value);
        scan.addBytes(QString("cipher key word %1 as decimal text").arg(word), digits + 20 - count, size_t(count));
        memory_cleanse(digits, sizeof digits);
    }
}

void addPassword(MemoryScan& scan, QString& password)
{
    QByteArray utf8 = password.toUtf8();
    scan.addText("password", utf8.constData(), size_t(utf8.size()));
    sha512 derived;
    derived.hash(utf8.constData(), unsigned(utf8.size()));
    cleanseString(utf8);
    scan.addBytes("cipher key and vector (password digest)", derived.data(), sha512::size);
    scan.addBytes("cipher key", derived.data(), 16);
    addKeyWords(scan, derived);
    cleanseString(password);
}

} // namespace

class SecretsInMemoryTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void plantedCopyIsFound();
    void lockedAfterSigning();
    void closed();

private:
    void unlockAndSign();
    QString found(const QStringList& places) const;

    QTemporaryDir folder;
    MemoryScan scan;
    std::unique_ptr<EOSWalletManager> manager;
    std::string publicKey;
};

void SecretsInMemoryTest::initTestCase()
{
    QVERIFY(folder.isValid());
    QDir::setCurrent(folder.path());
    manager.reset(new EOSWalletManager);

    QString password = manager->create(WALLET);
    QVERIFY(!password.isEmpty());
    addPassword(scan, password);

    QString wif;
    {
        eos_key pair;
        QVERIFY(!pair.private_key.empty());
        scan.addBytes("private key", pair.private_key.data(), pair.private_key.size());
        scan.addHex("private key as hexadecimal", pair.private_key.data(), pair.private_key.size());
        scan.addText("WIF text", pair.wif_private_key.data(), pair.wif_private_key.size());
        wif = plainQString(pair.wif_private_key);
        publicKey = pair.eos_public_key;
    }
    QVERIFY(manager->importKey(WALLET, wif));
    // The wallet now shares the text; it is the one to clear it.
    cleanseString(wif);
    wif = QString();
}

// The scan itself: a plain copy of the password in a QString is seen.
void SecretsInMemoryTest::plantedCopyIsFound()
{
    QString planted = scan.unmaskedText("password");
    const QStringList places = scan.scan();
    cleanseString(planted);
    QVERIFY2(places.filter(QRegularExpression("^password \\(UTF-16\\) at ")).size() == 1, qPrintable(found(places)));
}

void SecretsInMemoryTest::unlockAndSign()
{
    manager->lock(WALLET);
    QString password = scan.unmaskedText("password");
    manager->unlock(WALLET, password);
    cleanseString(password);
    QVERIFY(!manager->isLocked(WALLET));
    SignedTransaction transaction;
    manager->signTransaction(transaction, {publicKey}, TypeChainId());
    QCOMPARE(int(transaction.getSignatures().size()), 1);
}

QString SecretsInMemoryTest::found(const QStringList& places) const
{
    return "found " + places.join("\n      ");
}

void SecretsInMemoryTest::lockedAfterSigning()
{
    unlockAndSign();
    if (QTest::currentTestFailed())
        return;
    manager->lock(WALLET);
    QVERIFY(manager->isLocked(WALLET));
    const QStringList places = scan.scan();
    QVERIFY2(places.isEmpty(), qPrintable(found(places)));
}

void SecretsInMemoryTest::closed()
{
    unlockAndSign();
    if (QTest::currentTestFailed())
        return;
    QString password = scan.unmaskedText("password");
    manager->addPasswords(WALLET, password);
    // The manager shares the text now and is the one to clear it.
    cleanseString(password);
    password = QString();
    QVERIFY(!manager->getPassword(WALLET).isEmpty());
    // Ferrowick closes with the wallet unlocked and its password saved.
    manager.reset();
    // A new start reads the saved password back, and closes again.
    manager.reset(new EOSWalletManager);
    manager->openAll();
    QVERIFY(manager->isLocked(WALLET));
    manager.reset();
    const QStringList places = scan.scan();
    QVERIFY2(places.isEmpty(), qPrintable(found(places)));
}

QTEST_GUILESS_MAIN(SecretsInMemoryTest)
#include "SecretsInMemoryTest.moc"
