/*
 * Checks that the "EOS" and "PUB_K1_" texts of a public key convert into each other, and that a
 * text of neither form gives an empty string. Both forms hold the same 33 key bytes and differ in
 * the prefix and the 4 checksum bytes, so a converter has to compute a new checksum and cannot
 * just swap prefixes.
 */
#include "Crypto/PublicKeyText.h"

#include <QtTest>

// Both texts of a K1 public key, as @wharfkit/antelope writes them
// (PublicKey.toLegacyString() and toString()), and texts that are neither.
class PublicKeyTextTest : public QObject {
    Q_OBJECT

private slots:
    void bothFormsNameOneKey_data()
    {
        QTest::addColumn<QByteArray>("legacy");
        QTest::addColumn<QByteArray>("k1");
        QTest::newRow("development key") << QByteArray("EOS6MRyAjQq8ud7hVNYcfnVPJqcVpscN5So8BhtHuGYqET5GDW5CV")
                                         << QByteArray("PUB_K1_6MRyAjQq8ud7hVNYcfnVPJqcVpscN5So8BhtHuGYqET5BoDq63");
        // The first digits of both texts agree, as they come from the key bytes; the checksums
        // make the last ones differ.
        QTest::newRow("second key") << QByteArray("EOS69X3383RzBZj41k73CSjUNXM5MYGpnDxyPnWUKPEtYQmTBWz4D")
                                    << QByteArray("PUB_K1_69X3383RzBZj41k73CSjUNXM5MYGpnDxyPnWUKPEtYQmVzqTY7");
        QTest::newRow("third key") << QByteArray("EOS859gxfnXyUriMgUeThh1fWv3oqcpLFyHa3TfFYC4PK2HqhToVM")
                                   << QByteArray("PUB_K1_859gxfnXyUriMgUeThh1fWv3oqcpLFyHa3TfFYC4PK2Ht7beeX");
    }

    void bothFormsNameOneKey()
    {
        QFETCH(QByteArray, legacy);
        QFETCH(QByteArray, k1);
        QCOMPARE(QByteArray::fromStdString(legacy_public_key_text(k1.toStdString())), legacy);
        // A text already in the wanted form must come back unchanged, so callers need not know
        // which form they hold.
        QCOMPARE(QByteArray::fromStdString(legacy_public_key_text(legacy.toStdString())), legacy);
        QCOMPARE(QByteArray::fromStdString(k1_public_key_text(legacy.toStdString())), k1);
        QCOMPARE(QByteArray::fromStdString(k1_public_key_text(k1.toStdString())), k1);
    }

    void neitherForm_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("prefix only") << QByteArray("PUB_K1_");
        // The key bytes are good and the checksum would be right under the other prefix. The "K1"
        // form hashes these two letters after the key and the "EOS" form hashes the key alone, so
        // neither checksum may pass for the other.
        QTest::newRow("legacy checksum under the K1 prefix")
            << QByteArray("PUB_K1_6MRyAjQq8ud7hVNYcfnVPJqcVpscN5So8BhtHuGYqET5GDW5CV");
        QTest::newRow("K1 checksum under the legacy prefix")
            << QByteArray("EOS6MRyAjQq8ud7hVNYcfnVPJqcVpscN5So8BhtHuGYqET5BoDq63");
        QTest::newRow("one digit changed") << QByteArray("EOS6MRyAjQq8ud7hVNYcfnVPJqcVpscN5So8BhtHuGYqET5GDW5CW");
        QTest::newRow("not Base58") << QByteArray("EOS6MRyAjQq8ud7hVNYcfnVPJqcVpscN5So8BhtHuGYqET5GDW50O");
        QTest::newRow("other curve") << QByteArray("PUB_R1_6MRyAjQq8ud7hVNYcfnVPJqcVpscN5So8BhtHuGYqET5BoDq63");
        QTest::newRow("too short") << QByteArray("EOS6MRyAjQq8ud7hV");
    }

    void neitherForm()
    {
        QFETCH(QByteArray, text);
        // Both functions must refuse the text, whichever form it resembles.
        QCOMPARE(legacy_public_key_text(text.toStdString()), std::string());
        QCOMPARE(k1_public_key_text(text.toStdString()), std::string());
    }
};

QTEST_GUILESS_MAIN(PublicKeyTextTest)
#include "PublicKeyTextTest.moc"
