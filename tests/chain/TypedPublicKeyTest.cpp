/*
 * Tests readTypedPublicKey() with texts a user might paste. The result carries either the key in
 * its legacy form or a problem to show, and the tests check both fields each time, so a rejected
 * text can never leave a key behind. The messages are compared word for word, which means that
 * rewording one requires a change here as well.
 */
#include "Chain/TypedPublicKey.h"
#include "Crypto/CheckedBase58.h"

#include <QtTest>

#include <cstdint>

namespace {

// The first two are the same key in two spellings with different checksums, hence the different
// last characters.
const QString devLegacy = "EOS6MRyAjQq8ud7hVNYcfnVPJqcVpscN5So8BhtHuGYqET5GDW5CV";
const QString devK1 = "PUB_K1_6MRyAjQq8ud7hVNYcfnVPJqcVpscN5So8BhtHuGYqET5BoDq63";
const QString devWif = "5KQwrPbwdL6PhXujxW37FSSQZ1JiwsST4cqQzDeyXtP79zkvFD3";

// A text with a right checksum whose x has no point: x^3 + 7 is no square for x = 0.
QString offCurve(const char* prefix, const char* suffix)
{
    // The leading 2 marks a compressed point with even y; the other 32 bytes are zero-initialized
    // and form x = 0.
    const uint8_t compressed[33] = {2};
    return QString::fromStdString(checked_base58_text(prefix, compressed, sizeof compressed, suffix));
}

} // namespace

// A public key typed for an account: either text of a key, read as the
// wallets keep it, and what is wrong with a text that is none, in words
// that never repeat it.
class TypedPublicKeyTest : public QObject {
    Q_OBJECT

private slots:
    void keyRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("legacy") << devLegacy;
        QTest::newRow("K1") << devK1;
        // Whitespace around the text is dropped; the "space inside" row below shows that a space
        // within it is not.
        QTest::newRow("pasted with a line end and spaces") << "  " + devK1 + "\n";
    }
    void keyRead()
    {
        QFETCH(QString, text);
        const TypedPublicKey key = readTypedPublicKey(text);
        QCOMPARE(key.problem, QString());
        QCOMPARE(key.legacy, devLegacy);
    }

    void notAKey_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("problem");
        QTest::newRow("empty") << " \n"
                               << "the text is empty";
        QTest::newRow("words") << "owner key"
                               << "the text is not a public key (EOS... or PUB_K1_...)";
        // W is a Base58 digit too, so length and alphabet still fit and only the checksum can
        // reveal the change.
        QTest::newRow("last digit changed") << devLegacy.chopped(1) + "W"
                                            << "the text has a wrong checksum";
        QTest::newRow("legacy checksum under the K1 prefix")
            << "PUB_K1_" + devLegacy.mid(3) << "the text has a wrong checksum";
        QTest::newRow("cut short") << devLegacy.left(30) << "the text is not Base58 of the right length";
        QTest::newRow("space inside") << devLegacy.left(20) + " " + devLegacy.mid(20)
                                      << "the text is not Base58 of the right length";
        // The digits keep their K1 checksum, yet the answer names the curve: the prefix decides
        // before the checksum matters.
        QTest::newRow("other curve") << "PUB_R1_" + devK1.mid(7)
                                     << "the text is not a K1 key: only K1 keys are supported";
        // The checksum is right in this row and the next K1 one, so the text passes the earlier
        // checks and fails at the curve.
        QTest::newRow("legacy, off the curve")
            << offCurve("EOS", "")
            << "the text names no point of the secp256k1 curve, so no private key belongs to it and nobody could sign "
               "for it";
        QTest::newRow("K1, off the curve")
            << offCurve("PUB_K1_", "K1")
            << "the text names no point of the secp256k1 curve, so no private key belongs to it and nobody could sign "
               "for it";
        QTest::newRow("private key")
            << devWif
            << "the text is a private key: paste the public key that belongs to it, and keep the private key to "
               "yourself";
    }
    void notAKey()
    {
        QFETCH(QString, text);
        QFETCH(QString, problem);
        const TypedPublicKey key = readTypedPublicKey(text);
        QCOMPARE(key.problem, problem);
        // The legacy form must stay empty whenever there is a problem.
        QCOMPARE(key.legacy, QString());
    }
};

QTEST_GUILESS_MAIN(TypedPublicKeyTest)
#include "TypedPublicKeyTest.moc"
