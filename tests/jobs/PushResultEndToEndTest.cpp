// What the Push page says the node did, against the simulated node: after an
// accepted push, the transaction and each action's trace in words on the
// Result tab; Dry run, which signs nothing and needs no wallet, the same
// for a run the node keeps nothing of, or the refusal on the status line.
#include "support/DevKeys.h"
#include "support/JobFixture.h"
#include "support/LoopbackHttpServer.h"
#include "support/UnlockedWallet.h"
#include "support/WidgetText.h"
#include "ui/MainWindow.h"
#include "ui/OutputFrame.h"
#include "ui/PushFrame.h"

#include <QApplication>
#include <QClipboard>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// The Result tab's text while it holds no result; dryRunRefused() expects it back after a failed
// run.
const QString emptyResult = "SEND or Dry run shows here what the node did with the transaction.";

// Each line of the tree, two spaces deeper for each level of nesting.
QStringList treeLines(const QTreeWidgetItem* parent, int depth = 0)
{
    // Walks depth first, so a child follows its parent directly: an action at depth 0 has no
    // indent, one it caused at depth 1 gets 2 spaces.
    QStringList lines;
    for (int i = 0; i < parent->childCount(); ++i) {
        lines << QString(depth * 2, ' ') + parent->child(i)->text(0);
        lines << treeLines(parent->child(i), depth + 1);
    }
    return lines;
}

} // namespace

// Works the page as a user does, by clicks and typed text, and reads widgets back by object name.
// A case calls open(), then fill(), then run(): page is null until open() has found it.
class PushResultTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void acceptedPushInWords_data();
    void acceptedPushInWords();
    void dryRunNeedsNoWallet();
    void dryRunRefused_data();
    void dryRunRefused();

private:
    void open(const QString& profile);
    void fill(const QString& action, const QString& args);
    bool run(const char* button);
    QString status() const { return page->findChild<QLabel*>("statusLine")->text(); }
    QString summary() const { return page->findChild<QLabel*>("labelTraceSummary")->text(); }
    QStringList shownTrace() const
    {
        return treeLines(page->findChild<QTreeWidget*>("treeWidgetTrace")->invisibleRootItem());
    }
    bool resultShown() const
    {
        auto* tabs = page->findChild<QTabWidget*>("tabWidgetArguments");
        return tabs->currentWidget()->objectName() == "tabResult";
    }

    // Owns the node, the window and thus the page; page is a borrowed pointer that open() sets
    // anew for each case.
    std::unique_ptr<JobFixture> fixture;
    PushFrame* page = nullptr;
};

void PushResultTest::init()
{
    fixture = std::make_unique<JobFixture>();
}

void PushResultTest::cleanup()
{
    // Read while the fixture still exists, but checked after reset(): QVERIFY2 returns from the
    // function on failure, and the fixture would otherwise stay alive.
    const QStringList leaked = fixture->leaks();
    fixture.reset();
    QVERIFY2(leaked.isEmpty(), qPrintable(leaked.join('\n')));
}

void PushResultTest::open(const QString& profile)
{
    QVERIFY2(fixture->startNode({"--profile", profile}), qPrintable(fixture->error()));
    fixture->openWindow();
    page = fixture->window()->page(MainWindow::pushTab)->findChild<PushFrame*>();
    QVERIFY(page);
}

void PushResultTest::fill(const QString& action, const QString& args)
{
    typeInto(page, "lineEditContractAccount", "devtest");
    typeInto(page, "lineEditContractAction", action);
    setPlainText(page, "textEditAction", args);
    typeInto(page, "lineEditPermission", "eosio");
}

bool PushResultTest::run(const char* button)
{
    auto* pressed = page->findChild<QPushButton*>(button);
    QTest::mouseClick(pressed, Qt::LeftButton);
    // The button is enabled again when the run is over. qWaitFor() tests its condition before it
    // waits, so this relies on the click having disabled the button at once; false means 20
    // seconds went by.
    return QTest::qWaitFor([pressed] { return pressed->isEnabled(); }, 20000);
}

void PushResultTest::acceptedPushInWords_data()
{
    QTest::addColumn<QString>("profile");
    // The lines as treeLines() gives them: record is an inline action of notify and so stands one
    // level, 2 spaces, below it.
    QTest::addColumn<QStringList>("lines");
    // Older nodes nest the inline action themselves and return no values.
    QTest::newRow("today") << "today"
                           << QStringList {"devtest: devtest::notify, printed \"notify eosio: in words\"",
                                  "  devtest: devtest::record, printed \"record 0: in words\", returned 0"};
    QTest::newRow("2018") << "2018"
                          << QStringList {"devtest: devtest::notify, printed \"notify eosio: in words\"",
                                 "  devtest: devtest::record, printed \"record 0: in words\""};
}

void PushResultTest::acceptedPushInWords()
{
    QFETCH(QString, profile);
    QFETCH(QStringList, lines);
    open(profile);
    fixture->secrets << unlockedWallet(fixture->wallets, "alpha", {devPrivateKey});
    fill("notify", R"({"user": "eosio", "memo": "in words"})");
    QVERIFY(run("pushButtonSend"));
    QCOMPARE(status(), QString("The node accepted the transaction."));

    OutputFrame* panel = fixture->window()->outputFrame();
    // Section 3 is push_transaction's. The id and block number are taken from the node's raw
    // reply, so the page is compared with what the node said and not with fixed values.
    const QJsonObject reply = QJsonDocument::fromJson(section(panel, 3).response.toUtf8()).object();
    const QString id = reply.value("transaction_id").toString();
    QCOMPARE(id.size(), 64);
    const int block = reply.value("processed").toObject().value("block_num").toInt();
    QVERIFY(resultShown());
    QVERIFY2(summary().startsWith(QString("Transaction %1… in block %2; CPU ").arg(id.left(8)).arg(block)),
        qPrintable(summary()));
    QVERIFY2(summary().contains(" bytes."), qPrintable(summary()));
    QCOMPARE(shownTrace(), lines);
    // The summary shows the id's first 8 digits only; the button copies all 64.
    QTest::mouseClick(page->findChild<QPushButton*>("pushButtonCopyId"), Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->text(), id);

    // The raw reply stays in the Output panel, which opens at that stage.
    auto* viewport = panel->findChild<QScrollArea*>("scrollArea")->viewport();
    // These label names count from one, so labelTitle_4 is the title of section 3.
    auto* title = panel->findChild<QLabel*>("labelTitle_4");
    QVERIFY(title->text().endsWith(id));
    // The title's top edge in viewport coordinates: below 0 it is scrolled off the top, at or past
    // the viewport's height it is off the bottom.
    const int top = title->mapTo(viewport, QPoint(0, 0)).y();
    QVERIFY2(top >= 0 && top < viewport->height(), qPrintable(QString::number(top)));

    // Another action chosen in the list is edited in the arguments box.
    QTest::mouseClick(page->findChild<QPushButton*>("pushButtonAddAction"), Qt::LeftButton);
    QVERIFY(!resultShown());
}

// No wallet exists: nothing could be signed, and nothing asks for one.
void PushResultTest::dryRunNeedsNoWallet()
{
    open("today");
    fill("greet", R"({"user": "eosio", "text": "hi"})");
    QVERIFY(run("pushButtonDryRun"));
    QVERIFY2(status().startsWith("Dry run: the transaction would pass, using CPU "), qPrintable(status()));
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    // The whole list is compared, so a get_required_keys or push_transaction request would fail
    // it.
    QCOMPARE(fixture->proxy()->paths(),
        QList<QByteArray>({"/v1/chain/get_abi", "/v1/chain/get_info", "/v1/chain/compute_transaction"}));
    QVERIFY(resultShown());
    QVERIFY2(summary().startsWith("Dry run of "), qPrintable(summary()));
    QVERIFY2(summary().endsWith(" bytes."), qPrintable(summary()));
    QCOMPARE(shownTrace(),
        QStringList({"devtest: devtest::greet, printed \"hello, eosio: hi\", returned \"hello, eosio\""}));
}

void PushResultTest::dryRunRefused_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("args");
    // Compared with startsWith(): a row gives the part of the status line it is about, such as
    // "packing failed: " without the details.
    QTest::addColumn<QString>("line");
    QTest::newRow("the contract refuses")
        << "today"
        << "fail"
        << R"({"user": "eosio", "message": "no such thing"})"
        << "compute_transaction failed: The node refused: no such thing — the contract refused the action "
           "(eosio_assert).";
    QTest::newRow("an action the ABI lacks") << "today"
                                             << "nosuch"
                                             << "{}"
                                             << "packing failed: ";
    QTest::newRow("a node without compute_transaction")
        << "2018"
        << "greet"
        << R"({"user": "eosio", "text": "hi"})"
        << "compute_transaction failed: This node does not serve /v1/chain/compute_transaction";
}

// After a dry run that passed, one that does not leaves nothing of it shown.
void PushResultTest::dryRunRefused()
{
    QFETCH(QString, profile);
    QFETCH(QString, action);
    QFETCH(QString, args);
    QFETCH(QString, line);
    open(profile);
    // The 2018 profile does not serve compute_transaction, so no dry run can pass there; its row
    // starts from an empty page.
    if (profile == "today") {
        fill("greet", R"({"user": "eosio", "text": "before"})");
        QVERIFY(run("pushButtonDryRun"));
        QVERIFY2(status().startsWith("Dry run: the transaction would pass"), qPrintable(status()));
    }
    fill(action, args);
    QVERIFY(run("pushButtonDryRun"));
    QVERIFY2(status().startsWith(line), qPrintable(status()));
    // Back to the empty text, with no tree lines and no id to copy: the summary of the passed run
    // must not be taken for this one's.
    QCOMPARE(summary(), emptyResult);
    QCOMPARE(shownTrace(), QStringList());
    QVERIFY(!page->findChild<QPushButton*>("pushButtonCopyId")->isEnabled());
    // A dry run must never reach push_transaction, whether it passes or fails.
    QVERIFY(!fixture->proxy()->paths().contains("/v1/chain/push_transaction"));
}

// Widgets need a QApplication, which QTEST_MAIN creates in a build that uses Qt Widgets.
QTEST_MAIN(PushResultTest)
#include "PushResultEndToEndTest.moc"
