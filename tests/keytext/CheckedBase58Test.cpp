/*
 * Checks the writing and reading of Base58 texts that carry a checksum. A payload is written with
 * its prefix and suffix, compared with a known text, and read back from the digits after the
 * prefix. A second set of texts must each be refused with a given fault, leaving the output buffer
 * untouched.
 */
#include "Crypto/CheckedBase58.h"

#include <QtTest>

#include <string>

// Qt Test keeps column values in QVariant, so the enum has to be a known metatype before addColumn
// and QTEST use it.
Q_DECLARE_METATYPE(CheckedBase58Fault)

namespace {
// The pointer is borrowed: it holds while the array lives and is not changed.
const uint8_t* bytesOf(const QByteArray& bytes)
{
    return reinterpret_cast<const uint8_t*>(bytes.constData());
}
} // namespace

// The shared form of key and signature texts, against texts that
// @wharfkit/antelope wrote (PrivateKey.toString(), PublicKey.toString() and
// toLegacyString()).
class CheckedBase58Test : public QObject {
    Q_OBJECT

private slots:
    void writesAndReads_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QByteArray>("prefix");
        QTest::addColumn<QByteArray>("suffix");
        QTest::addColumn<QByteArray>("text");
        const QByteArray devKey =
            QByteArray::fromHex("02c0ded2bc1f1305fb0faac5e6c03ee3a1924234985427b6167ca569d13df435cf");
        QTest::newRow("legacy public key") << devKey << QByteArray("EOS") << QByteArray()
                                           << QByteArray("EOS6MRyAjQq8ud7hVNYcfnVPJqcVpscN5So8BhtHuGYqET5GDW5CV");
        // The same 33 bytes as the legacy row, yet the last six digits differ: the suffix K1 is
        // never written in the text but goes into the checksum, which sits at the end.
        QTest::newRow("K1 public key") << devKey << QByteArray("PUB_K1_") << QByteArray("K1")
                                       << QByteArray("PUB_K1_6MRyAjQq8ud7hVNYcfnVPJqcVpscN5So8BhtHuGYqET5BoDq63");
        // Leading zero bytes are leading "1" digits, in both directions.
        QTest::newRow("private key 1") << QByteArray::fromHex(QByteArray(62, '0') + "01") << QByteArray("PVT_K1_")
                                       << QByteArray("K1")
                                       << QByteArray("PVT_K1_1111111111111111111111111111111D8bqLH");
    }

    void writesAndReads()
    {
        QFETCH(QByteArray, payload);
        QFETCH(QByteArray, prefix);
        QFETCH(QByteArray, suffix);
        QFETCH(QByteArray, text);
        const std::string written =
            checked_base58_text(prefix.toStdString(), bytesOf(payload), size_t(payload.size()), suffix.toStdString());
        QCOMPARE(QByteArray::fromStdString(written), text);
        // The buffer's size tells the reader how many payload bytes to expect, so it must match
        // before the call.
        QByteArray read(payload.size(), '\0');
        // The reader takes digits only, so the prefix is cut off first; the suffix must be the one
        // used for writing.
        QCOMPARE(checked_base58_payload(text.mid(prefix.size()).toStdString(), suffix.toStdString(),
                     reinterpret_cast<uint8_t*>(read.data()), size_t(read.size())),
            CheckedBase58Fault::none);
        QCOMPARE(read.toHex(), payload.toHex());
    }

    // A refused text leaves the caller's bytes as they were, so that no
    // half-read key or signature is ever taken for one.
    void refusesWithoutWriting_data()
    {
        QTest::addColumn<QByteArray>("digits");
        QTest::addColumn<QByteArray>("suffix");
        QTest::addColumn<CheckedBase58Fault>("fault");
        const QByteArray legacy = "6MRyAjQq8ud7hVNYcfnVPJqcVpscN5So8BhtHuGYqET5GDW5CV";
        // No digits at all counts as notBase58, not as wrongLength.
        QTest::newRow("empty") << QByteArray() << QByteArray() << CheckedBase58Fault::notBase58;
        QTest::newRow("outside the alphabet")
            << QByteArray(legacy).replace(10, 1, "0") << QByteArray() << CheckedBase58Fault::notBase58;
        // The characters are judged before the length.
        QTest::newRow("outside the alphabet and too long")
            << legacy + "l" << QByteArray() << CheckedBase58Fault::notBase58;
        QTest::newRow("one digit short") << legacy.chopped(1) << QByteArray() << CheckedBase58Fault::wrongLength;
        // A leading "1" is a zero byte in front: one byte too many.
        QTest::newRow("a leading 1 more") << "1" + legacy << QByteArray() << CheckedBase58Fault::wrongLength;
        // Characters and length pass here, as the text is a valid legacy key; its checksum was
        // made without a suffix, so reading it with K1 fails at the last check.
        QTest::newRow("checksum over another suffix")
            << legacy << QByteArray("K1") << CheckedBase58Fault::wrongChecksum;
    }

    void refusesWithoutWriting()
    {
        QFETCH(QByteArray, digits);
        QFETCH(QByteArray, suffix);
        // Sized for the legacy key's 33 bytes and filled with a pattern, so that even a partly
        // written payload shows in the comparison at the end.
        QByteArray payload(33, '\x5a');
        // QTEST compares the result with the row's "fault" column, which is why that column is not
        // fetched above.
        QTEST(checked_base58_payload(digits.toStdString(), suffix.toStdString(),
                  reinterpret_cast<uint8_t*>(payload.data()), size_t(payload.size())),
            "fault");
        QCOMPARE(payload, QByteArray(33, '\x5a'));
    }
};

QTEST_GUILESS_MAIN(CheckedBase58Test)
#include "CheckedBase58Test.moc"
