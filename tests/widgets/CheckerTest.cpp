/*
 * Gives the Checker page a raw action, a signature, a public key and a chain id, and compares its
 * verdict with one known beforehand. The material is made once in initTestCase(): one transfer
 * signed by two separate signers, and two transactions pushed through the real window. The data
 * functions read those members, so they depend on that step having run. Variants of the same
 * material, each with one thing changed, then show what the verdict depends on and what it
 * ignores. The last cases fill the chain id from a node or a loopback server.
 */
#include "Chain/SignedTransaction.h"
#include "Chain/TypeChainId.h"
#include "Crypto/EosKey.h"
#include "Wallet/EOSWalletManager.h"
#include "support/DevKeys.h"
#include "support/DevNode.h"
#include "support/JobWindow.h"
#include "support/LoopbackHttpServer.h"
#include "support/ModalScript.h"
#include "support/UnlockedWallet.h"
#include "support/WidgetText.h"
#include "ui/CheckerFrame.h"
#include "ui/ErrorBox.h"
#include "ui/MainWindow.h"
#include "ui/OutputFrame.h"
#include "ui/PushFrame.h"
#include "ui/Settings.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <memory>

namespace {

const QString passed = "Passed, signature and raw action match the public key!";
const QString failed = "Failed, signature and raw action do not match the public key!";

// 64 zero digits are a chain id of 32 zero bytes. An empty chain id field is expected to mean the
// same, as the rows without a chain id rely on.
const QString zeroChain(64, '0');
// The simulated node's chain ids: 2018's zero one, today's own.
const QString todayChain = "576eac07adbc4d137ce8be93f1b7333cc702b090e410e92ab9094847a3448673";
const QString filled = "Chain id filled from the node.";

// A transfer in the JSON form nodes write: data as the node packs
// {"from":"eosio","to":"eosio.token","quantity":"1.0000 SYS","memo":"hi"}.
const QByteArray transfer = R"({
    "actions": [{
        "account": "eosio.token",
        "authorization": [{"actor": "eosio", "permission": "active"}],
        "data": "0000000000ea305500a6823403ea305510270000000000000453595300000000026869",
        "name": "transfer"
    }],
    "context_free_actions": [],
    "delay_sec": 0,
    "expiration": "2026-12-21T10:00:30",
    "max_cpu_usage_ms": 0,
    "max_net_usage_words": 0,
    "ref_block_num": 4567,
    "ref_block_prefix": 3569595041,
    "transaction_extensions": []
})";

// What the Push page showed for one push: the transaction of its
// get_required_keys request, that whole request, and the signature of its
// push_transaction request.
struct PushOutput {
    // Used in row names and failure messages, to tell the two pushes apart.
    QString profile;
    QString nodeChain;
    QByteArray transaction;
    QByteArray requiredKeysBody;
    // Stays empty if the node did not start or the push did not end in time; initTestCase() then
    // stops on its missing "SIG_K1_" start.
    QString signature;
    // The chain id the Antelope library finds the signature made over.
    QString signedOver;
};

// Runs the Antelope library's script with these arguments, gives it input on its standard input
// and returns what it prints, without the surrounding white space. This makes the library a second
// opinion on signatures that does not share code with our signer.
QString antelope(const QStringList& arguments, const QByteArray& input = QByteArray())
{
    QProcess tool;
    tool.start(QStringLiteral(NODE_PROGRAM),
        QStringList {QStringLiteral(ANTELOPE_TOOL), QStringLiteral(DEVNODE_DIR)} + arguments);
    tool.write(input);
    // Closing the channel marks the end of the input; a tool that reads until the end would
    // otherwise wait for more.
    tool.closeWriteChannel();
    // A failed or late run gives an empty string. Callers notice it because it has neither the 130
    // digits of a signature nor the text of the public key.
    if (!tool.waitForFinished(15000) || tool.exitCode() != 0)
        return QString();
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

// Changes the digit at this place whatever it was: '0' becomes '1' and anything else becomes '0'.
// The place has to lie inside the string; the caller's string stays as it is, since hex is a copy.
QString flipDigit(QString hex, int at)
{
    hex[at] = hex[at] == '0' ? '1' : '0';
    return hex;
}

// Finds a request in the output panel by the part of its title before the first comma, so that
// whatever follows the comma does not matter. It looks through the four sections in order, takes
// the first match and gives an empty string if there is none.
QString requestTitled(OutputFrame* panel, const QString& title)
{
    for (int i = 0; i < 4; ++i) {
        if (section(panel, i).title.section(',', 0, 0) == title)
            return section(panel, i).request;
    }
    return QString();
}

// A transfer pushed through the Push page of a main window on a simulated
// node of this profile, with the development key in an unlocked wallet of the
// store: made the first time, unlocked with its password after that (a new
// window opens the wallet files again, locked).
PushOutput pushThroughPage(
    EOSWalletManager& wallets, const QString& profile, const QString& nodeChain, QString& password)
{
    // Filled in step by step. A return halfway leaves the later members empty, and the caller's
    // checks report it.
    PushOutput output {profile, nodeChain, {}, {}, {}, {}};
    DevNode node;
    if (!node.start({"--profile", profile}))
        return output;
    pointAt(node.port());
    JobWindow job(wallets);
    // The password is handed in by reference and is empty before the first push. That call stores
    // the new wallet's password in it, and the second call unlocks the same wallet with it.
    if (password.isEmpty())
        password = unlockedWallet(wallets, "alpha", {devPrivateKey});
    else
        wallets.unlock("alpha", password);
    auto* page = job.window->page(MainWindow::pushTab)->findChild<PushFrame*>();
    typeInto(page, "lineEditContractAccount", "eosio.token");
    typeInto(page, "lineEditContractAction", "transfer");
    setPlainText(page, "textEditAction",
        R"({"from": "eosio", "to": "eosio.token", "quantity": "1.0000 SYS", "memo": "checked"})");
    typeInto(page, "lineEditPermission", "eosio");
    auto* send = page->findChild<QPushButton*>("pushButtonSend");
    QTest::mouseClick(send, Qt::LeftButton);
    // The button comes on again when the push has ended, so the panel's sections are read only
    // after that.
    if (!QTest::qWaitFor([send] { return send->isEnabled(); }, 20000))
        return output;
    const QString requiredKeys = requestTitled(job.window->outputFrame(), "get_required_keys");
    const QJsonObject body = QJsonDocument::fromJson(requiredKeys.toUtf8()).object();
    output.requiredKeysBody = requiredKeys.toUtf8();
    // The transaction is taken out of the request's body and written again as JSON of its own, as
    // a user might copy it into the Checker.
    output.transaction = QJsonDocument(body.value("transaction").toObject()).toJson();
    const QString pushed = requestTitled(job.window->outputFrame(), "push_transaction");
    output.signature = QJsonDocument::fromJson(pushed.toUtf8()).object().value("signatures").toArray().at(0).toString();
    // A signature and the signed bytes give back a public key. Over the right chain id this is the
    // development key, over a wrong one some other key, so trying both ids tells which one was
    // signed. If neither fits, signedOver stays empty.
    for (const QString& chain : {nodeChain, zeroChain}) {
        if (antelope({"recover", output.signature, chain}, output.transaction) == devPublicKey)
            output.signedOver = chain;
    }
    return output;
}

} // namespace

// The Checker against signatures from our signer, from the Antelope library
// and from real pushes through the Push page on the simulated node, against
// inputs that are not what it expects, and filling its chain id from the
// node.
class CheckerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void verdict_data();
    void verdict();
    void pushOutputs_data();
    void pushOutputs();
    void badRawActionWarns_data();
    void badRawActionWarns();
    void badChainIdWarns_data();
    void badChainIdWarns();
    void fillChainId_data();
    void fillChainId();
    void fillChainIdFails_data();
    void fillChainIdFails();

private:
    QString check(
        const QByteArray& json, const QString& signature, const QString& publicKey, const QString& chainId = QString());

    std::unique_ptr<QTemporaryDir> folder;
    // One signature in two forms: oursText is the SIG_K1_ text our signer gives, ours the same in
    // hexadecimal. theirs is the Antelope library's signature of the same transfer.
    QString oursText;
    QString ours;
    QString theirs;
    // Filled by initTestCase() and read by pushOutputs_data(), which makes its rows from it.
    QList<PushOutput> pushes;
};

// Makes the signatures and pushes that the cases share, since each push needs a node and a window
// of its own. The checks here stop the whole test early if the material is not fit to judge the
// Checker with.
void CheckerTest::initTestCase()
{
    SignedTransaction transaction;
    transaction.fromJson(QJsonDocument::fromJson(transfer).object());
    transaction.sign(eos_key::get_private_key_by_wif(devPrivateKey.toStdString()), TypeChainId());
    QCOMPARE(transaction.getSignatures().size(), size_t(1));
    oursText = QString::fromStdString(transaction.getSignatures().front());
    ours = antelope({"hex", oursText});
    theirs = antelope({"sign", devPrivateKey}, transfer);
    // 130 digits are 65 bytes: one header byte, then 32 bytes of r and 32 of s. The rows that
    // change single digits count on this layout.
    QCOMPARE(ours.size(), 130);
    QCOMPARE(theirs.size(), 130);

    folder = std::make_unique<QTemporaryDir>();
    EOSWalletManager wallets(folder->filePath("data"));
    // The windows keep their data files (the ABI digests) beside the wallets.
    testSettings().dataFolder = folder->filePath("data");
    QString password;
    pushes << pushThroughPage(wallets, "2018", zeroChain, password)
           << pushThroughPage(wallets, "today", todayChain, password);
    for (const PushOutput& push : pushes) {
        QVERIFY2(push.signature.startsWith("SIG_K1_"), qPrintable(push.profile + ": no signature pushed"));
        // The JSON shown names the bytes that were signed, over one chain id
        // or the other.
        QVERIFY2(!push.signedOver.isEmpty(), qPrintable(push.profile + ": " + push.transaction));
    }
}

// A case that stops early can leave a message box open, which would block the next one. The loop
// goes on until no modal widget is left, as one box may lie over another.
void CheckerTest::cleanup()
{
    while (QWidget* modal = QApplication::activeModalWidget())
        modal->close();
}

void CheckerTest::cleanupTestCase()
{
    folder.reset();
}

// Fills a fresh Checker page, presses Check and returns the output box. For input that raises a
// message box the click returns only once the box is answered, so the caller has to have a
// ModalScript ready before calling.
QString CheckerTest::check(
    const QByteArray& json, const QString& signature, const QString& publicKey, const QString& chainId)
{
    CheckerFrame page(testSettings());
    page.findChild<QTextEdit*>("textEditAction")->setPlainText(QString::fromUtf8(json));
    page.findChild<QTextEdit*>("textEditSignature")->setPlainText(signature);
    page.findChild<QTextEdit*>("textEditPublicKey")->setPlainText(publicKey);
    page.findChild<QLineEdit*>("lineEditChainId")->setText(chainId);
    auto* output = page.findChild<QTextEdit*>("textEditOutput");
    // Text left over from an earlier check. An empty result in the warning cases then means that
    // the page cleared the box, not that it was never written to.
    output->setPlainText("previous verdict");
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
    // The amount is packed as 64 bits with the lowest byte first: 10 27 is 0x2710, or 10000, which
    // is 1.0000 SYS. With 20 27 it is 0x2720, or 10016, so 1.0016 SYS, a change the signature does
    // not cover.
    otherAmount.replace("1027000000000000", "2027000000000000");
    QByteArray otherActor = transfer;
    otherActor.replace(R"("actor": "eosio")", R"("actor": "eosio.token")");
    // A valid signature by the right key, but over a chain id of 64 times 'a'. The verdict rows
    // leave the chain id field empty, so it must not pass.
    const QString realChain = antelope({"sign", devPrivateKey, QString(64, 'a')}, transfer);

    QTest::newRow("our signature") << transfer << ours << devPublicKey << passed;
    QTest::newRow("Antelope's signature") << transfer << theirs << devPublicKey << passed;
    QTest::newRow("upper-case digits") << transfer << ours.toUpper() << devPublicKey << passed;
    // The header byte helps to recover a key from the signature. The key is given here, so r and s
    // alone decide and any header has to pass.
    QTest::newRow("header byte changed") << transfer << "00" + ours.mid(2) << devPublicKey << passed;
    QTest::newRow("Antelope's, header byte changed") << transfer << "ff" + theirs.mid(2) << devPublicKey << passed;
    // Digits 0 and 1 are the header, 2 to 65 are r and 66 to 129 are s. Place 40 therefore lies in
    // r and place 129 is the last digit of s.
    QTest::newRow("one digit of r") << transfer << flipDigit(ours, 40) << devPublicKey << failed;
    QTest::newRow("last digit of s") << transfer << flipDigit(ours, 129) << devPublicKey << failed;
    QTest::newRow("another key") << transfer << ours << other << failed;
    QTest::newRow("action data changed") << otherAmount << ours << devPublicKey << failed;
    QTest::newRow("authorization changed") << otherActor << theirs << devPublicKey << failed;
    QTest::newRow("signed for another chain id") << transfer << realChain << devPublicKey << failed;
    QTest::newRow("SIG_K1_ text") << transfer << oursText << devPublicKey << passed;
    // The last character is swapped for 'z', or for 'y' if it already is a 'z'. Both belong to the
    // base58 alphabet, so the text still decodes and only its checksum is wrong.
    QTest::newRow("SIG_K1_ text, checksum broken")
        << transfer << oursText.left(oursText.size() - 1) + (oursText.endsWith('z') ? "y" : "z") << devPublicKey
        << failed;
    // The same key as devPublicKey in its newer text form. The two differ in the prefix and in the
    // characters at the end, where the checksum is.
    QTest::newRow("PUB_K1_ key") << transfer << ours << "PUB_K1_6MRyAjQq8ud7hVNYcfnVPJqcVpscN5So8BhtHuGYqET5BoDq63"
                                 << passed;
    QTest::newRow("EOS key, checksum broken")
        << transfer << ours << "EOS6MRyAjQq8ud7hVNYcfnVPJqcVpscN5So8BhtHuGYqET5GDW5CW" << failed;
    // The transaction sits one level down here, as in a get_required_keys request, so the whole
    // request can be pasted without cutting the transaction out.
    QByteArray wrapped = R"({"available_keys": [], "transaction": )" + transfer + "}";
    QTest::newRow("get_required_keys body") << wrapped << ours << devPublicKey << passed;
    // Inputs that are not what the checker reads still get a verdict.
    QTest::newRow("empty signature") << transfer << QString() << devPublicKey << failed;
    QTest::newRow("one digit short") << transfer << ours.chopped(1) << devPublicKey << failed;
    // Leaves out the header byte, so r and s are complete but the length is 128 digits where 130
    // are expected.
    QTest::newRow("64 bytes only") << transfer << ours.mid(2) << devPublicKey << failed;
    QTest::newRow("not hexadecimal") << transfer << QString(130, 'z') << devPublicKey << failed;
    QTest::newRow("key that does not decode") << transfer << ours << "EOS0OIl" << failed;
    QTest::newRow("empty key") << transfer << ours << QString() << failed;
    QTest::newRow("key with a line break") << transfer << ours << devPublicKey + "\n" << failed;
    // Valid JSON that is not an object gets a verdict, while text that does not parse gets a
    // warning box, as badRawActionWarns() checks.
    QTest::newRow("array as raw action") << QByteArray("[1, 2]") << ours << devPublicKey << failed;
}

void CheckerTest::verdict()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, signature);
    QFETCH(QString, publicKey);
    QTEST(check(json, signature, publicKey), "expected");
}

// Makes nine rows for each push that initTestCase() recorded, with the profile in front of the
// row's name, such as "today: wrong chain id".
void CheckerTest::pushOutputs_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("signature");
    QTest::addColumn<QString>("publicKey");
    QTest::addColumn<QString>("chainId");
    QTest::addColumn<QString>("expected");

    for (const PushOutput& push : pushes) {
        const QByteArray profile = push.profile.toUtf8();
        const QString hex = antelope({"hex", push.signature});
        const QString antelopeSigned = antelope({"sign", devPrivateKey, push.nodeChain}, push.transaction);
        // The expected verdict follows from the chain id the library found, not from the profile.
        // If a push was signed over the zero id, the row with a node's non-zero id has to fail and
        // the row with an empty field has to pass; if it was signed over the node's id, it is the
        // other way round.
        auto verdictOver = [&](const QString& chain) { return chain == push.signedOver ? passed : failed; };
        // The return type is spelled out because a lambda would otherwise return a copy, and
        // QTestData cannot be copied.
        auto row = [&](const char* what) -> QTestData& { return QTest::addRow("%s: %s", profile.constData(), what); };

        row("as shown, node's chain id") << push.transaction << push.signature << devPublicKey << push.nodeChain
                                         << verdictOver(push.nodeChain);
        row("as shown, no chain id") << push.transaction << push.signature << devPublicKey << QString()
                                     << verdictOver(zeroChain);
        // The field has to accept capitals and spaces at either end, so the verdict is the same as
        // for the plain id. A space inside the id is refused, as badChainIdWarns_data() shows.
        row("as shown, chain id in capitals with spaces")
            << push.transaction << push.signature << devPublicKey << " " + push.nodeChain.toUpper() + " "
            << verdictOver(push.nodeChain);
        row("signature as hexadecimal") << push.transaction << hex << devPublicKey << push.signedOver << passed;
        row("whole get_required_keys request")
            << push.requiredKeysBody << push.signature << devPublicKey << push.signedOver << passed;
        row("Antelope's signature, node's chain id")
            << push.transaction << antelopeSigned << devPublicKey << push.nodeChain << passed;
        row("Antelope's signature, no chain id") << push.transaction << antelopeSigned << devPublicKey << QString()
                                                 << (push.nodeChain == zeroChain ? passed : failed);
        row("wrong chain id") << push.transaction << push.signature << devPublicKey << QString(64, 'a') << failed;
        row("another key") << push.transaction << push.signature << QString::fromStdString(eos_key().eos_public_key)
                           << push.signedOver << failed;
    }
}

void CheckerTest::pushOutputs()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, signature);
    QFETCH(QString, publicKey);
    QFETCH(QString, chainId);
    QTEST(check(json, signature, publicKey, chainId), "expected");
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
    script.then(answerBox(&seen));
    // Besides the warning box, the output has to be empty: neither the old verdict nor a new one
    // may stand beside input that could not be read.
    QCOMPARE(check(json, ours, devPublicKey), QString());
    QVERIFY(script.finished());
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].title, QString("Error"));
    // The middle of the message holds the parser's reason and place, which differ from row to row,
    // so the fixed start and end are compared and " at line " is looked for between them.
    QVERIFY2(seen[0].text.startsWith("Wrong json format for raw action! ") && seen[0].text.contains(" at line ") &&
            seen[0].text.endsWith(". Expected the JSON of the signed action or transaction, as pushed."),
        qPrintable(seen[0].text));
    QCOMPARE(seen[0].icon, QMessageBox::Warning);
    QVERIFY(!seen[0].hasParent);
    QCOMPARE(seen[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

// The first two rows have the wrong length. The other three have exactly 64 characters, such as 32
// digits, a space and 31 digits, so counting characters is not enough to refuse them.
void CheckerTest::badChainIdWarns_data()
{
    QTest::addColumn<QString>("chainId");
    QTest::newRow("63 digits") << todayChain.chopped(1);
    QTest::newRow("65 digits") << todayChain + "0";
    QTest::newRow("not hexadecimal") << "g" + todayChain.mid(1);
    QTest::newRow("0x prefix") << "0x" + todayChain.mid(2);
    QTest::newRow("space inside") << todayChain.left(32) + " " + todayChain.mid(33);
}

void CheckerTest::badChainIdWarns()
{
    QFETCH(QString, chainId);
    QList<SeenBox> seen;
    ModalScript script;
    script.then(answerBox(&seen));
    // Action, signature and key are good here, so the chain id alone is what stops the check.
    QCOMPARE(check(transfer, ours, devPublicKey, chainId), QString());
    QVERIFY(script.finished());
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].title, QString("Error"));
    QCOMPARE(seen[0].text, QString("Wrong chain id: 64 hexadecimal digits, or empty for the zero chain id!"));
    QCOMPARE(seen[0].icon, QMessageBox::Warning);
    QVERIFY(!seen[0].hasParent);
}

void CheckerTest::fillChainId_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("chainId");
    QTest::newRow("2018") << QStringList {"--profile", "2018"} << zeroChain;
    QTest::newRow("today") << QStringList {"--profile", "today"} << todayChain;
    // The id is given to the node in capitals and expected in small letters in the field.
    QTest::newRow("today, own chain id") << QStringList {"--profile", "today", "--chain-id", QString(64, 'C')}
                                         << QString(64, 'c');
}

void CheckerTest::fillChainId()
{
    QFETCH(QStringList, options);
    DevNode node;
    QVERIFY2(node.start(options), qPrintable(node.error()));
    pointAt(node.port());
    CheckerFrame page(testSettings());
    auto* field = page.findChild<QLineEdit*>("lineEditChainId");
    auto* button = page.findChild<QPushButton*>("pushButtonChainId");
    auto* status = page.findChild<QLabel*>("labelStatus");
    // Text the user typed earlier has to give way to the node's chain id; when the request fails
    // it has to stay, which fillChainIdFails() checks.
    field->setText("typed before");
    QTest::mouseClick(button, Qt::LeftButton);
    // Checked before any event is processed, so the button has to go off in the click itself. That
    // makes the next wait meaningful, as the button can come on again only when the request has
    // ended.
    QVERIFY(!button->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), 10000);
    QTEST(field->text(), "chainId");
    QCOMPARE(status->text(), filled);
}

// Besides a node that is down and one that answers with an error, there are replies with status
// 200 that hold no usable id: one of 8 digits, one that is a number, and one that is not JSON.
void CheckerTest::fillChainIdFails_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("down");
    QTest::newRow("node down") << 0 << QByteArray() << true;
    QTest::newRow("error reply") << 500 << QByteArray(R"({"code": 500, "message": "Internal Service Error",
                                        "error": {"code": 3010000, "name": "chain_type_exception"}})")
                                 << false;
    QTest::newRow("chain id too short") << 200 << QByteArray(R"({"chain_id": "576eac07"})") << false;
    QTest::newRow("chain id a number") << 200 << QByteArray(R"({"chain_id": 0})") << false;
    QTest::newRow("not JSON") << 200 << QByteArray("<html>busy</html>") << false;
}

void CheckerTest::fillChainIdFails()
{
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(bool, down);
    LoopbackHttpServer server;
    server.answer(status, reply);
    // The server runs in every row, even when the page is sent to a closed port instead. It can
    // then be asked how many requests it got: none when the node is down, otherwise exactly one,
    // so a failure is not tried again.
    pointAt(down ? LoopbackHttpServer::closedPort() : server.port());
    CheckerFrame page(testSettings());
    auto* field = page.findChild<QLineEdit*>("lineEditChainId");
    auto* button = page.findChild<QPushButton*>("pushButtonChainId");
    auto* statusLine = page.findChild<QLabel*>("labelStatus");
    field->setText("typed before");
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), 10000);
    QCOMPARE(field->text(), QString("typed before"));
    QVERIFY2(statusLine->text().startsWith("get_info failed: "), qPrintable(statusLine->text()));
    QCOMPARE(server.requests().size(), down ? 0 : 1);
    if (!down)
        QCOMPARE(server.requests()[0].path, QByteArray("/v1/chain/get_info"));
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    installWalletMessageHook();
    CheckerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "CheckerTest.moc"
