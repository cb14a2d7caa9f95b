/*
 * Drives the window's Deploy page as a user would: text is typed into its fields, a button is
 * clicked, message boxes are answered from a script, and the status line, labels and output panel
 * are read back. init gives each case its own fixture with a running node, an unlocked wallet, the
 * account hello and three files; cleanup takes it down and looks for leaks. page and panel belong
 * to the fixture's window, so they are valid only between the two. A case sets up its ModalScript
 * before the click, since a box left unanswered would hold up the run.
 */
#include "Jobs/DeployFiles.h"
#include "support/DevAccounts.h"
#include "support/DevKeys.h"
#include "support/JobFixture.h"
#include "support/JobWindow.h"
#include "support/LoopbackHttpServer.h"
#include "support/ModalScript.h"
#include "support/UnlockedWallet.h"
#include "support/WidgetText.h"
#include "ui/MainWindow.h"
#include "ui/OutputFrame.h"
#include "ui/Settings.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include <memory>

namespace {

const QByteArray helloWasm("\0asm\1\0\0\0\0\6\5hello", 15);

// True only if every byte was accepted, so a short write counts as a failure. The file is closed
// when it goes out of scope, so its bytes can be read back once this has returned.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The text as JSON, not the packed form whose size and hash the chain deals in; abiFromJsonText
// makes that from it. A file that cannot be opened gives empty bytes.
QByteArray helloAbiText()
{
    QFile file(QStringLiteral(DEPLOY_TEST_DIR) + "/hello.abi.json");
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The actions of the transaction as get_required_keys was sent it.
QStringList actionNames(OutputFrame* panel)
{
    // A body that is not JSON becomes an empty object, and each value() after it an empty value,
    // so a missing request gives an empty list and fails the caller's comparison instead of
    // crashing.
    const QJsonObject body = QJsonDocument::fromJson(section(panel, 2).request.toUtf8()).object();
    QStringList names;
    for (const QJsonValue& action : body.value("transaction").toObject().value("actions").toArray())
        names << action.toObject().value("name").toString();
    return names;
}

} // namespace

// The Deploy page in the window against today's simulated node: files
// chosen and their hashes shown, a deploy refused for too little RAM that
// buys it in the same transaction when the user says yes, and files that
// are not what they should be refused before anything is sent.
class DeployPageTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tooLittleRamIsBoughtAndDeployed();
    void dryRunRetriedWithRamAsADryRun();
    void refusedFilesWarn_data();
    void refusedFilesWarn();

private:
    void fill(const QString& wasm, const QString& abi);
    void deploy();
    QString status() const { return page->findChild<QLabel*>("statusLine")->text(); }

    std::unique_ptr<JobFixture> fixture;
    QWidget* page = nullptr;
    OutputFrame* panel = nullptr;
};

void DeployPageTest::init()
{
    fixture = std::make_unique<JobFixture>();
    // A failed check in init also keeps the test function from running, so no case starts without
    // its node.
    QVERIFY2(fixture->startNode({"--profile", "today"}), qPrintable(fixture->error()));
    fixture->openWindow();
    unlockedWallet(fixture->wallets, "default", {devPrivateKey});
    // 3,400 bytes of RAM against 2,996 used: no contract fits.
    QVERIFY(createDevAccount(fixture->wallets, testSettings().node(), "hello", 2000, true));
    // Relative names land in the current directory, the one refusedFilesWarn resolves the same
    // names against.
    QVERIFY(writeFile("hello.wasm", helloWasm));
    QVERIFY(writeFile("hello.abi", helloAbiText()));
    QVERIFY(writeFile("notes.txt", "not a contract"));
    page = fixture->window()->page(MainWindow::deployTab);
    panel = page->findChild<OutputFrame*>();
    // The cases read the panel without checking it, so a page that has none must stop here.
    QVERIFY(panel);
}

void DeployPageTest::cleanup()
{
    // The leaks are asked for while the fixture still exists, and it is destroyed before the
    // check, because a failing QVERIFY2 returns at once and would leave it standing.
    const QStringList leaked = fixture->leaks();
    fixture.reset();
    QVERIFY2(leaked.isEmpty(), qPrintable(leaked.join('\n')));
}

void DeployPageTest::fill(const QString& wasm, const QString& abi)
{
    typeInto(page, "lineEditAccount", "hello");
    typeInto(page, "lineEditWasm", wasm);
    typeInto(page, "lineEditAbi", abi);
}

// Takes the button being enabled again as the end of the run, for at most 20 seconds. A failed
// QVERIFY returns from this helper alone: the test is marked as failed, but the calling case goes
// on with its next line.
void DeployPageTest::deploy()
{
    auto* button = page->findChild<QPushButton*>("pushButtonDeploy");
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([button] { return button->isEnabled(); }, 20000));
}

void DeployPageTest::tooLittleRamIsBoughtAndDeployed()
{
    fill("hello.wasm", "hello.abi");
    QList<SeenBox> seen;
    ModalScript script;
    script.then([&seen](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        seen.append({box->icon(), box->windowTitle(), box->text(), true, box->standardButtons()});
        // The click is queued rather than made here, so this handler has returned before the box
        // closes.
        QTimer::singleShot(0, box->button(QMessageBox::Yes), &QAbstractButton::click);
    });
    deploy();
    // The second run, started from the answer, ends as well.
    QVERIFY2(
        QTest::qWaitFor([this] { return status().contains("runs the new contract"); }, 20000), qPrintable(status()));
    QVERIFY2(script.finished() && script.unexpected().isEmpty(), qPrintable(script.unexpected().join('\n')));

    const DeployAbi abi = abiFromJsonText(helloAbiText());
    // Needed are the 2,996 bytes in use, ten for each byte of code and one for each byte of the
    // packed ABI; what goes beyond the 3,400 held is lacking.
    const qint64 lacking = 2996 + helloWasm.size() * 10 + abi.binary.size() - 3400;
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].title, QString("Not enough RAM"));
    // The offer adds one percent, rounded up by the 99 before the integer division: a lack of 250
    // would give 250 + 349 / 100 = 253 bytes.
    QVERIFY2(seen[0].text.startsWith(QString("hello lacks %1 bytes of RAM for this deploy. Buy %2 bytes")
                                         .arg(lacking)
                                         .arg(lacking + (lacking + 99) / 100)),
        qPrintable(seen[0].text));
    QVERIFY(page->findChild<QCheckBox*>("checkBoxBuyRam")->isChecked());
    // The panel shows the second run by now: the purchase stands in the same transaction, ahead of
    // the code and the ABI.
    QCOMPARE(actionNames(panel), QStringList({"buyrambytes", "setcode", "setabi"}));
    QCOMPARE(section(panel, 6).title, QString("get_code_hash"));
    QCOMPARE(section(panel, 7).title, QString("get_raw_abi"));
    QCOMPARE(QJsonDocument::fromJson(section(panel, 7).response.toUtf8()).object().value("abi_hash").toString(),
        sha256Hex(abi.binary));
    QVERIFY(page->findChild<QLabel*>("labelCodeHash")->text().contains(sha256Hex(helloWasm)));
    QVERIFY(page->findChild<QLabel*>("labelAbiHash")->text().contains(sha256Hex(abi.binary)));
    // The label still gives the 3,400 bytes from before the purchase, although the deploy has gone
    // through.
    QVERIFY2(page->findChild<QLabel*>("labelRam")->text().contains("hello has 3400 bytes of RAM and uses 2996"),
        qPrintable(page->findChild<QLabel*>("labelRam")->text()));
}

// Clicks its own button, since deploy() presses the other one. Answering Yes must repeat the run
// as a dry run and not turn it into a real deploy.
void DeployPageTest::dryRunRetriedWithRamAsADryRun()
{
    fill("hello.wasm", "hello.abi");
    QStringList asked;
    ModalScript script;
    script.then([&asked](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        asked << box->text();
        QTimer::singleShot(0, box->button(QMessageBox::Yes), &QAbstractButton::click);
    });
    QTest::mouseClick(page->findChild<QPushButton*>("pushButtonDryRun"), Qt::LeftButton);
    // Only the second run can bring this status, as the first is refused for lack of RAM.
    QVERIFY2(QTest::qWaitFor([this] { return status().startsWith("Dry run: the transaction would pass"); }, 20000),
        qPrintable(status()));
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked[0].endsWith("and try the dry run again?"), qPrintable(asked[0]));
    QVERIFY2(section(panel, 3).title.startsWith("compute_transaction (dry run)"), qPrintable(section(panel, 3).title));
    QCOMPARE(panel->sectionCount(), OutputFrame::firstSections);
}

void DeployPageTest::refusedFilesWarn_data()
{
    QTest::addColumn<QString>("wasm");
    QTest::addColumn<QString>("abi");
    QTest::addColumn<bool>("abiOnly");
    QTest::addColumn<QString>("warning");
    QTest::newRow("text chosen as code") << "notes.txt"
                                         << "hello.abi" << false << "/notes.txt is not WebAssembly: it does not start";
    QTest::newRow("code chosen as ABI") << "hello.wasm"
                                        << "hello.wasm" << false << "/hello.wasm is not an ABI: it is not JSON";
    QTest::newRow("no code") << ""
                             << "hello.abi" << false << "Choose the contract's .wasm file, or tick \"ABI only\"";
    // With "ABI only" ticked the code file is not looked at: notes.txt would be refused as
    // WebAssembly, yet the one warning is about the missing ABI.
    QTest::newRow("no ABI, even for the ABI alone") << "notes.txt"
                                                    << "" << true << "Choose the contract's ABI file";
}

void DeployPageTest::refusedFilesWarn()
{
    QFETCH(QString, wasm);
    QFETCH(QString, abi);
    QFETCH(bool, abiOnly);
    QFETCH(QString, warning);
    // An empty name stays empty, because absoluteFilePath would turn it into the directory's own
    // path and the "nothing chosen" rows would test something else. The expected warnings start at
    // the slash, so they match whatever directory comes before it.
    auto absolute = [](const QString& name) { return name.isEmpty() ? name : QDir::current().absoluteFilePath(name); };
    fill(absolute(wasm), absolute(abi));
    page->findChild<QCheckBox*>("checkBoxAbiOnly")->setChecked(abiOnly);
    // Forgets what the proxy recorded during the setup, so that the empty paths() at the end
    // speaks for the click.
    fixture->proxy()->forgetRequests();
    QList<SeenBox> seen;
    ModalScript script;
    script.then(answerBox(&seen));
    QTest::mouseClick(page->findChild<QPushButton*>("pushButtonDeploy"), Qt::LeftButton);
    // Waits for the box to be answered and not for a job, as none is to start.
    QVERIFY(QTest::qWaitFor([&script] { return script.finished(); }, 5000));
    QCOMPARE(seen.size(), 1);
    QVERIFY2(seen[0].text.contains(warning), qPrintable(seen[0].text));
    QVERIFY2(status().contains(warning), qPrintable(status()));
    QVERIFY(fixture->proxy()->paths().isEmpty());
}

// Widgets need a QApplication, so the guiless main will not do here.
QTEST_MAIN(DeployPageTest)
#include "DeployPageTest.moc"
