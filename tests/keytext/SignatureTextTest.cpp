/*
 * Checks compact_signature_from_text() on "SIG_K1_" texts: a good text gives 65 bytes, and a
 * damaged or foreign one gives an empty vector. The rows compare these bytes as hex, with an empty
 * column standing for a refusal. The faulty texts are mostly made from the first good one by
 * changing a single thing.
 */
#include "Crypto/SignatureText.h"

#include <QtTest>

#include <string>
#include <vector>

namespace {
// An empty vector becomes an empty text, so refusals and results can be compared in the same way.
QByteArray decodedHex(const QByteArray& text)
{
    const std::vector<unsigned char> bytes = compact_signature_from_text(text.toStdString());
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size())).toHex();
}
} // namespace

// Signature texts read back into their compact bytes. The texts and bytes
// were made by @wharfkit/antelope (Signature.toString and .data) signing with
// the public development key.
class SignatureTextTest : public QObject {
    Q_OBJECT

private slots:
    void decodes_data();
    void decodes();
};

void SignatureTextTest::decodes_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("compact");
    const QByteArray a =
        "SIG_K1_K25VtchPZPrHpDgkKXorU1EaFFMhi3dfXT7zb1sckbYv4VbuAPuJ6xn8ZWv8yVKtU9rC5X8y46VMw3Do76kfZdAtkJGcPq";
    // The first byte is 31 plus the recovery id: 1f for id 0 here, 20 for id 1 in the next row.
    // The 32 bytes of r and the 32 of s follow, 130 hex digits in all.
    QTest::newRow("recovery id 0") << a
                                   << QByteArray(
                                          "1f3426972620a0198593368d438bc8e2da47bee690e5d72aef4abe0f30991d74562a633b"
                                          "463a613aa4a94728399fd88b37d67058bcb309cf6aece7ae47f6c52842");
    QTest::newRow("recovery id 1")
        << QByteArray(
               "SIG_K1_KXbJSQVH93QHjW9fPNvAD8XcTghDrGx8q9TWpTxc89SxnjFE39e9GqoHxZzLsQTAJYa6e4zL5UGjF2mahBnUqU7rWy7ckU")
        << QByteArray(
               "2015be1ab6874c6fe78dd3e2c1fbcf3ad4394d08c95c8350da9192c5615e9269135de31590b1dbf39cf96460e2e52778b6"
               "0906e2d2662fa51309c186bf96a5c756");

    // replace() changes the array it is called on, so the row works on a copy and leaves a intact
    // for the later ones.
    QTest::newRow("checksum digit changed") << QByteArray(a).replace(a.size() - 1, 1, "r") << QByteArray();
    // The same 65 bytes as in the first row, but with a checksum that leaves out the letters "K1".
    QTest::newRow("checksum over the bytes alone")
        << QByteArray(
               "SIG_K1_K25VtchPZPrHpDgkKXorU1EaFFMhi3dfXT7zb1sckbYv4VbuAPuJ6xn8ZWv8yVKtU9rC5X8y46VMw3Do76kfZdAtgefpfX")
        << QByteArray();
    // The header byte is missing, so the payload is one byte short although a checksum follows it.
    QTest::newRow("64 bytes with their checksum")
        << QByteArray(
               "SIG_K1_7piuZrJHQ3sHZzKeBBWVf5cufBRLmBG9BxwHvY8WZHGyeKn1XP1dKfZxfqcKN9nGDYSVSrcRooVY8v3P8etG6vo6sAsRv")
        << QByteArray();
    // Offset 4 is just behind "SIG_", where the two letters of the curve stand.
    QTest::newRow("R1 prefix") << QByteArray(a).replace(4, 2, "R1") << QByteArray();
    // The prefix is 7 characters long, so mid(7) leaves the bare digits.
    QTest::newRow("no prefix") << a.mid(7) << QByteArray();
    QTest::newRow("prefix only") << QByteArray("SIG_K1_") << QByteArray();
    QTest::newRow("one digit short") << a.chopped(1) << QByteArray();
    QTest::newRow("one digit more") << a + "1" << QByteArray();
    QTest::newRow("not Base58") << QByteArray(a).replace(20, 1, "0") << QByteArray();
    // The text is not trimmed: white space around it makes it invalid.
    QTest::newRow("trailing line break") << a + "\n" << QByteArray();
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void SignatureTextTest::decodes()
{
    QFETCH(QByteArray, text);
    // QTEST compares with the value of the named column in the current row, so that column needs
    // no QFETCH.
    QTEST(decodedHex(text), "compact");
}

QTEST_GUILESS_MAIN(SignatureTextTest)
#include "SignatureTextTest.moc"
