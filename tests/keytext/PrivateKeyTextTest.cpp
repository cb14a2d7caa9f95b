#include "Crypto/PrivateKeyText.h"

#include <QtTest>

Q_DECLARE_METATYPE(PrivateKeyFault)

// Private key texts as @wharfkit/antelope writes them (PrivateKey.toWif(),
// toString() and toPublic().toLegacyString()); the faulty texts were made
// with Python's hashlib and a Base58 encoder of the Bitcoin alphabet.
class PrivateKeyTextTest : public QObject {
    Q_OBJECT

private slots:
    void bothFormsReadAsOneKey_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("wif");
        QTest::addColumn<QByteArray>("publicKey");
        const QByteArray devWif = "5KQwrPbwdL6PhXujxW37FSSQZ1JiwsST4cqQzDeyXtP79zkvFD3";
        const QByteArray devPublic = "EOS6MRyAjQq8ud7hVNYcfnVPJqcVpscN5So8BhtHuGYqET5GDW5CV";
        const QByteArray wikiWif = "5HueCGU8rMjxEXxiPuD5BDku4MkFqeZyd4dZ1jvhTVqvbTLvyTJ";
        const QByteArray wikiPublic = "EOS6UUbAGbTLLWfY2gAc8XmjGBz2c7WT4fYB5r1L1aHDwAY88ujex";
        QTest::newRow("development key, WIF") << devWif << devWif << devPublic;
        QTest::newRow("development key, PVT_K1")
            << QByteArray("PVT_K1_2bfGi9rYsXQSXXTvJbDAPhHLQUojjaNLomdm3cEJ1XTzMqUt3V") << devWif << devPublic;
        QTest::newRow("wiki key, WIF") << wikiWif << wikiWif << wikiPublic;
        QTest::newRow("wiki key, PVT_K1")
            << QByteArray("PVT_K1_6Mcb23muAxyXaSMhmB6B1mqkvLdWhtuFZmnZsxDczHRvQdp32") << wikiWif << wikiPublic;
    }

    void bothFormsReadAsOneKey()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, wif);
        QFETCH(QByteArray, publicKey);
        const PrivateKeyReading reading = read_private_key_text(text.toStdString());
        QCOMPARE(reading.fault, PrivateKeyFault::none);
        QCOMPARE(QByteArray::fromStdString(reading.wif), wif);
        QCOMPARE(QByteArray::fromStdString(reading.publicKey), publicKey);
    }

    void faults_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<PrivateKeyFault>("fault");
        QTest::newRow("empty") << QByteArray() << PrivateKeyFault::notBase58;
        QTest::newRow("prefix only") << QByteArray("PVT_K1_") << PrivateKeyFault::notBase58;
        QTest::newRow("public key text") << QByteArray("EOS6MRyAjQq8ud7hVNYcfnVPJqcVpscN5So8BhtHuGYqET5GDW5CV")
                                         << PrivateKeyFault::wrongPrefix;
        QTest::newRow("PUB_K1 public key")
            << QByteArray("PUB_K1_6MRyAjQq8ud7hVNYcfnVPJqcVpscN5So8BhtHuGYqET5BLDtn") << PrivateKeyFault::wrongPrefix;
        QTest::newRow("R1 private key") << QByteArray("PVT_R1_2bfGi9rYsXQSXXTvJbDAPhHLQUojjaNLomdm3cEJ1XTzMqUt3V")
                                        << PrivateKeyFault::wrongPrefix;
        QTest::newRow("inner space") << QByteArray("5KQwrPbwdL6PhXujxW37FSSQZ1Jiws ST4cqQzDeyXtP79zkvFD3")
                                     << PrivateKeyFault::notBase58;
        QTest::newRow("public key digits")
            << QByteArray("6MRyAjQq8ud7hVNYcfnVPJqcVpscN5So8BhtHuGYqET5GDW5CV") << PrivateKeyFault::wrongVersion;
        QTest::newRow("testnet version") << QByteArray("91gGn1HgSap6CbU12F6z3pJri26xzp7Ay1VW6NHCoEayNXwRpu2")
                                         << PrivateKeyFault::wrongVersion;
        QTest::newRow("compressed-key WIF")
            << QByteArray("KwdMAjGmerYanjeui5SHS7JkmpZvVipYvB2LJGU1ZxJwYvP98617") << PrivateKeyFault::wrongLength;
        QTest::newRow("WIF cut short") << QByteArray("5KQwrPbwdL6PhXujxW37FSSQZ1JiwsST4cqQzDeyXtP79zkvF")
                                       << PrivateKeyFault::wrongLength;
        QTest::newRow("WIF, last digit changed")
            << QByteArray("5KQwrPbwdL6PhXujxW37FSSQZ1JiwsST4cqQzDeyXtP79zkvFD4") << PrivateKeyFault::wrongChecksum;
        QTest::newRow("PVT_K1, last digit changed")
            << QByteArray("PVT_K1_2bfGi9rYsXQSXXTvJbDAPhHLQUojjaNLomdm3cEJ1XTzMqUt3W")
            << PrivateKeyFault::wrongChecksum;
        QTest::newRow("WIF digits under the PVT_K1 prefix")
            << QByteArray("PVT_K1_5KQwrPbwdL6PhXujxW37FSSQZ1JiwsST4cqQzDeyXtP79zkvFD3") << PrivateKeyFault::wrongLength;
        QTest::newRow("zero key") << QByteArray("5HpHagT65TZzG1PH3CSu63k8DbpvD8s5ip4nEB3kEsreAbuatmU")
                                  << PrivateKeyFault::outOfRange;
        QTest::newRow("order of the curve, WIF")
            << QByteArray("5Km2kuu7vtFDPpxywn4u3NLpbr5jKpTB3jsuDU2KYEqetwr388P") << PrivateKeyFault::outOfRange;
        QTest::newRow("order of the curve, PVT_K1")
            << QByteArray("PVT_K1_2wkBET2rRgE8pahuaczxKbhPFFp7gb6Kvp7zHyaJMz1jGGSEJ4") << PrivateKeyFault::outOfRange;
    }

    void faults()
    {
        QFETCH(QByteArray, text);
        QFETCH(PrivateKeyFault, fault);
        const PrivateKeyReading reading = read_private_key_text(text.toStdString());
        QCOMPARE(reading.fault, fault);
        QVERIFY(reading.wif.empty());
        QVERIFY(reading.publicKey.empty());
    }
};

QTEST_GUILESS_MAIN(PrivateKeyTextTest)
#include "PrivateKeyTextTest.moc"
