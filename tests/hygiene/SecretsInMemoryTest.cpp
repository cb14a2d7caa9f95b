// After a wallet is locked, after a signature, and after the wallet manager
// is gone (Ferrowick closing), no copy of a private key, its WIF, "PVT_K1_"
// and hexadecimal texts, a wallet password or the cipher key derived from it
// is left anywhere in the process's writable memory. The keys come in by
// each way a wallet takes them: a typed text, a generated pair with a label
// (as Create account stores its keys), a key file line, and a wallet file
// whose container another writer laid out.

#include "MemoryScan.h"

#include "Chain/SignedTransaction.h"
#include "Crypto/Base58.h"
#include "Crypto/EosKey.h"
#include "Crypto/Ripemd160.h"
#include "Crypto/Sha512.h"
#include "Crypto/WalletCipher.h"
#include "Wallet/DigestWords.h"
#include "Wallet/EOSWalletManager.h"
#include "Wallet/KeyList.h"
#include "Wallet/SecretStrings.h"
#include "support/KeyText.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

const QString WALLET = "scanned";
const QString RELAID = "relaid";

void appendDecimal(SecretText& text, quint64 value)
{
    char digits[20];
    int count = 0;
    do {
        digits[19 - count++] = char('0' + value % 10);
        value /= 10;
    } while (value);
    text.insert(text.end(), digits + 20 - count, digits + 20);
    memory_cleanse(digits, sizeof digits);
}

// The decimal texts of the digest words that hold the cipher key, as the
// wallet's container writes them.
void addKeyWords(MemoryScan& scan, const sha512& derived)
{
    for (int word = 0; word < 2; ++word) {
        SecretText digits;
        appendDecimal(digits, digestWord(derived, word));
        scan.addBytes(QString("cipher key word %1 as decimal text").arg(word), digits.data(), digits.size());
    }
}

void addPassword(MemoryScan& scan, QString& password)
{
    QByteArray utf8 = password.toUtf8();
    scan.addText("password", utf8.constData(), size_t(utf8.size()));
    // A generated password is "PW" and the WIF text of a key made for it.
    scan.addText("password's WIF text", utf8.constData() + 2, size_t(utf8.size()) - 2);
    sha512 derived;
    derived.hash(utf8.constData(), unsigned(utf8.size()));
    cleanseString(utf8);
    scan.addBytes("cipher key and vector (password digest)", derived.data(), sha512::size);
    scan.addBytes("cipher key", derived.data(), 16);
    addKeyWords(scan, derived);
    cleanseString(password);
}

void addKey(MemoryScan& scan, const QString& name, const eos_key& pair)
{
    scan.addBytes(name, pair.private_key.data(), pair.private_key.size());
    scan.addHex(name + " as hexadecimal", pair.private_key.data(), pair.private_key.size());
    scan.addText(name + " as WIF text", pair.wif_private_key.data(), pair.wif_private_key.size());
}

// The "PVT_K1_" text of a key, written into text (room for 64 characters);
// its length.
size_t k1Text(const eos_key& pair, char* text)
{
    unsigned char payload[36], suffixed[34];
    std::memcpy(payload, pair.private_key.data(), 32);
    std::memcpy(suffixed, pair.private_key.data(), 32);
    std::memcpy(suffixed + 32, "K1", 2);
    std::memcpy(payload + 32, RMD(suffixed, sizeof suffixed), 4);
    std::memcpy(text, "PVT_K1_", 7);
    size_t size = 64 - 7;
    const bool written = b58enc(text + 7, &size, payload, sizeof payload);
    memory_cleanse(payload, sizeof payload);
    memory_cleanse(suffixed, sizeof suffixed);
    return written ? 7 + size - 1 : 0;
}

template<size_t N> void append(SecretText& text, const char (&literal)[N])
{
    text.insert(text.end(), literal, literal + N - 1);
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
    void importTyped();
    void importLabelled();
    void importKeyFile();
    void openRelaidWallet();
    void unlockAndSign();
    QString found(const QStringList& places) const;

    QTemporaryDir folder;
    MemoryScan scan;
    std::unique_ptr<EOSWalletManager> manager;
    // One public key for each way in.
    std::vector<std::string> publicKeys;
};

void SecretsInMemoryTest::initTestCase()
{
    QVERIFY(folder.isValid());
    QDir::setCurrent(folder.path());
    manager.reset(new EOSWalletManager);

    QString password = manager->create(WALLET);
    QVERIFY(!password.isEmpty());
    addPassword(scan, password);

    importTyped();
    importLabelled();
    importKeyFile();
    openRelaidWallet();
}

// A WIF text read as the import dialog reads it, then handed over.
void SecretsInMemoryTest::importTyped()
{
    QString wif;
    {
        const eos_key pair;
        QVERIFY(!pair.private_key.empty());
        addKey(scan, "typed key", pair);
        wif = plainQString(pair.wif_private_key);
        publicKeys.push_back(pair.eos_public_key);
    }
    QVERIFY(importKeyText(*manager, WALLET, wif));
    // The wallet keeps a copy of its own: the typed text is the dialog's to clear.
    cleanseString(wif);
    wif = QString();
}

// A generated pair with a label, copied as a job keeps its pairs, which
// makes every later save and unlock carry labels.
void SecretsInMemoryTest::importLabelled()
{
    std::vector<eos_key> pairs(1);
    QVERIFY(!pairs[0].private_key.empty());
    addKey(scan, "labelled key", pairs[0]);
    const std::vector<eos_key> copies = pairs;
    std::vector<WalletKey> keys {
        {QString::fromStdString(copies[0].eos_public_key), copies[0].wif_private_key, "pending: account scanned"}};
    QCOMPARE(manager->importKeys(WALLET, keys).outcome, KeysImport::Outcome::saved);
    publicKeys.push_back(pairs[0].eos_public_key);
}

// A key file line in the "PVT_K1_" form, read as the import of a file reads it.
void SecretsInMemoryTest::importKeyFile()
{
    KeyList list;
    {
        const eos_key pair;
        addKey(scan, "key-file key", pair);
        char text[64];
        const size_t size = k1Text(pair, text);
        QVERIFY(size > 7);
        scan.addText("key-file key as PVT_K1 text", text, size);
        QByteArray file(int(size) + 1, '\n');
        std::memcpy(file.data(), text, size);
        memory_cleanse(text, sizeof text);
        readKeyList(file, list);
        cleanseString(file);
        publicKeys.push_back(pair.eos_public_key);
    }
    QCOMPARE(int(list.keys.size()), 1);
    QCOMPARE(manager->importKeys(WALLET, list.keys).outcome, KeysImport::Outcome::saved);
}

// A wallet file of the same password whose container is compact JSON with
// its members in another order, as another program might write it.
void SecretsInMemoryTest::openRelaidWallet()
{
    QString password = scan.unmaskedText("password");
    QByteArray utf8 = password.toUtf8();
    cleanseString(password);
    sha512 digest;
    digest.hash(utf8.constData(), unsigned(utf8.size()));
    cleanseString(utf8);

    const eos_key pair;
    addKey(scan, "relaid wallet's key", pair);
    SecretText text;
    append(text, "{\"keys\":[{\"");
    text.insert(text.end(), pair.eos_public_key.begin(), pair.eos_public_key.end());
    append(text, "\":\"");
    text.insert(text.end(), pair.wif_private_key.begin(), pair.wif_private_key.end());
    append(text, "\"}],\"checksum\":[");
    for (int word = 0; word < 8; ++word) {
        append(text, "\"");
        appendDecimal(text, digestWord(digest, word));
        if (word < 7)
            append(text, "\",");
        else
            append(text, "\"]}");
    }
    const std::vector<char> cipher = aes_encrypt(digest, text);
    QFile file(folder.filePath("data/" + RELAID + ".wallet"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(cipher.data(), qint64(cipher.size())), qint64(cipher.size()));
    file.close();
    QVERIFY(manager->open(RELAID + ".wallet"));
    publicKeys.push_back(pair.eos_public_key);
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
    manager->lockAll();
    QString password = scan.unmaskedText("password");
    manager->unlock(WALLET, password);
    manager->unlock(RELAID, password);
    cleanseString(password);
    QVERIFY(!manager->isLocked(WALLET));
    QVERIFY(!manager->isLocked(RELAID));
    for (const std::string& publicKey : publicKeys) {
        SignedTransaction transaction;
        manager->signTransaction(transaction, {publicKey}, TypeChainId());
        QCOMPARE(int(transaction.getSignatures().size()), 1);
    }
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
    manager->lockAll();
    QVERIFY(manager->isLocked(WALLET) && manager->isLocked(RELAID));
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
