/*
 * Puts an action, a signature and a public key into the Checker page, clicks its button and reads
 * the verdict. initTestCase signs one transfer twice with the same key, once with
 * SignedTransaction and once with the Antelope tool run under Node, and keeps both signatures as
 * hexadecimal. The verdict rows then alter one input at a time to show what the check depends on
 * and what it ignores. Text that is not JSON takes another path, a warning box, which a script
 * prepared beforehand has to answer.
 */
#include "Chain/SignedTransaction.h"
#include "Chain/TypeChainId.h"
#include "Crypto/EosKey.h"
#include "support/DevKeys.h"
#include "support/ModalScript.h"
#include "ui/CheckerFrame.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

namespace {

// Both are compared with the whole text of the output box, so they must match the page's wording
// to the letter.
const QString passed = "Passed, signature and raw action match the public key!";
const QString failed = "Failed, signature and raw action do not match the public key!";

// A transfer as the Push page shows it in get_required_keys: data as the
// node packs {"from":"eosio","to":"eosio.token","quantity":"1.0000 SYS","memo":"hi"}.
const QByteArray transfer = R"({
    "actions": [{
        "account": "eosio.token",
        "authorization": [{"actor": "eosio", "permission": "active"}],
        "data": "0000000000ea305500a6823403ea305510270000000000000453595300000000026869",
        "name": "transfer"
    }],
    "context_free_actions": [],
    "context_free_data": [],
    "delay_sec": 0,
    "expiration": "2026-12-21T10:00:30",
    "max_kcpu_usage": 0,
    "max_net_usage_words": 0,
    "ref_block_num": 70123,
    "ref_block_prefix": 3569595041,
    "signatures": []
})";

// Starts the tool with the given arguments, feeds it input and returns its trimmed output. Any
// failure comes back as an empty string, so callers have to check what they get, as initTestCase
// does by length.
QString antelope(const QStringList& arguments, const QByteArray& input = QByteArray())
{
    QProcess tool;
    tool.start(QStringLiteral(NODE_PROGRAM),
        QStringList {QStringLiteral(ANTELOPE_TOOL), QStringLiteral(DEVNODE_DIR)} + arguments);
    tool.write(input);
    // Marks the end of the input; a tool that reads to the end would otherwise wait until the time
    // limit.
    tool.closeWriteChannel();
    if (!tool.waitForFinished(15000) || tool.exitCode() != 0)
        return QString();
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

// The result differs from the input whatever digit stood there: "0" becomes "1" and any other
// becomes "0". The position must lie inside the string.
QString flipDigit(QString hex, int at)
{
    hex[at] = hex[at] == '0' ? '1' : '0';
    return hex;
}

} // namespace

// The Checker against signatures from our signer and from the Antelope
// library, and against inputs that are not what it expects.
class CheckerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void verdict_data();
    void verdict();
    void badRawActionWarns_data();
    void badRawActionWarns();

private:
    QString check(const QByteArray& json, const QString& signature, const QString& publicKey);

    // Set once in initTestCase, which Qt Test runs before it asks for any data rows. oursText is
    // the signature as our signer writes it, ours the same one in hexadecimal.
    QString oursText;
    QString ours;
    QString theirs;
};

void CheckerTest::initTestCase()
{
    SignedTransaction transaction;
    transaction.fromJson(QJsonDocument::fromJson(transfer).object());
    // The default TypeChainId has to agree with the chain id the tool uses when given none, or the
    // two signatures would cover different digests.
    transaction.sign(eos_key::get_private_key_by_wif(devPrivateKey.toStdString()), TypeChainId());
    // Guards front(), which is undefined on an empty container.
    QCOMPARE(transaction.getSignatures().size(), size_t(1));
    oursText = QString::fromStdString(transaction.getSignatures().front());
    ours = antelope({"hex", oursText});
    theirs = antelope({"sign", devPrivateKey}, transfer);
    // 130 digits are 65 bytes: one header byte, 32 of r and 32 of s. An empty string from a failed
    // tool run stops here too.
    QCOMPARE(ours.size(), 130);
    QCOMPARE(theirs.size(), 130);
}

// A case that fails early may leave its box open, and that would block the next one; the loop also
// handles several boxes on top of each other.
void CheckerTest::cleanup()
{
    while (QWidget* modal = QApplication::activeModalWidget())
        modal->close();
}

QString CheckerTest::check(const QByteArray& json, const QString& signature, const QString& publicKey)
{
    CheckerFrame page;
    page.findChild<QTextEdit*>("textEditAction")->setPlainText(QString::fromUtf8(json));
    page.findChild<QTextEdit*>("textEditSignature")->setPlainText(signature);
    page.findChild<QTextEdit*>("textEditPublicKey")->setPlainText(publicKey);
    auto* output = page.findChild<QTextEdit*>("textEditOutput");
    // Seeded so that a click which leaves the output alone cannot pass for a fresh verdict.
    output->setPlainText("previous verdict");
    // The click is handled before this call returns, including any modal box it opens, so the
    // output can be read at once.
    QTest::mouseClick(page.findChild<QPushButton*>("pushButtonCheck"), Qt::LeftButton);
    return output->toPlainText();
}

void CheckerTest::verdict_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("signature");
    QTest::addColumn<QString>("publicKey");
    QTest::addColumn<QString>("expected");

    const QString other = QString::fromStdString(eos_key().eos_public_key);
    QByteArray otherAmount = transfer;
    // The amount is packed with its low byte first: 10 27 is 0x2710 = 10000, or 1.0000 SYS. With
    // 20 27 it becomes 0x2720 = 10016, or 1.0016 SYS.
    otherAmount.replace("1027000000000000", "2027000000000000");
    QByteArray otherActor = transfer;
    // The closing quote belongs to the pattern, so the whole actor name is replaced.
    otherActor.replace(R"("actor": "eosio")", R"("actor": "eosio.token")");
    // 64 digits make a 32-byte chain id that differs from the default one used for the other
    // signatures.
    const QString realChain = antelope({"sign", devPrivateKey, QString(64, 'a')}, transfer);

    QTest::newRow("our signature") << transfer << ours << devPublicKey << passed;
    QTest::newRow("Antelope's signature") << transfer << theirs << devPublicKey << passed;
    QTest::newRow("upper-case digits") << transfer << ours.toUpper() << devPublicKey << passed;
    // The first two digits are the header byte. Its value does not count towards the verdict, here
    // or in the next row.
    QTest::newRow("header byte changed") << transfer << "00" + ours.mid(2) << devPublicKey << passed;
    QTest::newRow("Antelope's, header byte changed") << transfer << "ff" + theirs.mid(2) << devPublicKey << passed;
    // Digits 0 and 1 are the header, 2 to 65 are r and 66 to 129 are s, so position 40 falls
    // inside r.
    QTest::newRow("one digit of r") << transfer << flipDigit(ours, 40) << devPublicKey << failed;
    QTest::newRow("last digit of s") << transfer << flipDigit(ours, 129) << devPublicKey << failed;
    QTest::newRow("another key") << transfer << ours << other << failed;
    QTest::newRow("action data changed") << otherAmount << ours << devPublicKey << failed;
    QTest::newRow("authorization changed") << otherActor << theirs << devPublicKey << failed;
    QTest::newRow("signed for another chain id") << transfer << realChain << devPublicKey << failed;
    // Inputs that are not what the checker reads still get a verdict.
    QTest::newRow("SIG_K1_ text") << transfer << oursText << devPublicKey << failed;
    QTest::newRow("empty signature") << transfer << QString() << devPublicKey << failed;
    QTest::newRow("one digit short") << transfer << ours.chopped(1) << devPublicKey << failed;
    // Although the value of the header byte is ignored, the byte must be there: the 128 digits of
    // r and s alone fail.
    QTest::newRow("64 bytes only") << transfer << ours.mid(2) << devPublicKey << failed;
    // The length is right, so the digits themselves have to be what fails.
    QTest::newRow("not hexadecimal") << transfer << QString(130, 'z') << devPublicKey << failed;
    // "0", "O", "I" and "l" are the characters Base58 leaves out.
    QTest::newRow("key that does not decode") << transfer << ours << "EOS0OIl" << failed;
    QTest::newRow("empty key") << transfer << ours << QString() << failed;
    // The key is taken as typed; a trailing line break is not trimmed away.
    QTest::newRow("key with a line break") << transfer << ours << devPublicKey + "\n" << failed;
    // Valid JSON but not an object: it gets the failed verdict, not the warning that
    // badRawActionWarns expects for text that does not parse.
    QTest::newRow("array as raw action") << QByteArray("[1, 2]") << ours << devPublicKey << failed;
}

void CheckerTest::verdict()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, signature);
    QFETCH(QString, publicKey);
    // Compares with the "expected" column of the current row.
    QTEST(check(json, signature, publicKey), "expected");
}

void CheckerTest::badRawActionWarns_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("bad syntax") << QByteArray(R"({"actions": [)");
    QTest::newRow("bare text") << QByteArray("transfer");
}

void CheckerTest::badRawActionWarns()
{
    QFETCH(QByteArray, json);
    QList<SeenBox> seen;
    ModalScript script;
    // Has to be set up before the click, because the modal box holds up check() until something
    // answers it.
    script.then(answerBox(&seen));
    // The seeded "previous verdict" must be gone as well: the page clears the output instead of
    // leaving an old result beside the warning.
    QCOMPARE(check(json, ours, devPublicKey), QString());
    // Confirms that the box really came up and was answered; the size check after it then guards
    // the access to seen[0].
    QVERIFY(script.finished());
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].title, QString("Error"));
    QCOMPARE(seen[0].text, QString("Wrong json format for raw action!"));
    QCOMPARE(seen[0].icon, QMessageBox::Warning);
    QVERIFY(!seen[0].hasParent);
    QCOMPARE(seen[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

QTEST_MAIN(CheckerTest)
#include "CheckerTest.moc"
