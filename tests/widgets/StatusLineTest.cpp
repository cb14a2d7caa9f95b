/*
 * Runs the job of each MainWindow page against a local HTTP server or a closed port and checks
 * what the page's status line says afterwards. A table describes each page's tab, inputs, button
 * and line, and PageCase uses it to open the page, type, click and wait until the button is
 * enabled again. The test data crosses the pages with kinds of failure or with later edits, while
 * ModalScript gathers the message boxes that nobody expected. The settings are shared with the
 * window, so a test changes them after building its PageCase and before running the job.
 */
#include "Wallet/EOSWalletManager.h"
#include "support/DevKeys.h"
#include "support/EachCaseAlone.h"
#include "support/JobWindow.h"
#include "support/LoopbackHttpServer.h"
#include "support/ModalScript.h"
#include "support/ScratchWorkingDir.h"
#include "support/UnlockedWallet.h"
#include "support/WidgetText.h"
#include "ui/MainWindow.h"
#include "ui/Settings.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QtTest>

namespace {

// A page with a job: the tab that holds it, what to type before its button,
// the button and its status line.
struct PageJob {
    // Used both as the index in the tab bar and as the argument of MainWindow::page().
    int tab;
    // Null when the page has no inner tabs; open() then skips that step.
    const char* subTab;
    // Object name of a field and its text, typed in this order.
    QList<QPair<const char*, QString>> typed;
    const char* button;
    // Looked up inside the page rather than the window, because several pages call their label
    // "statusLine".
    const char* line;
};

// The keys name the test rows and are looked up again by the test functions, so both must use the
// same spelling. QMap keeps them sorted, so rows are added in alphabetical order, not in the order
// written here. The push page's JSON arguments are not listed: open() fills them in, as they sit
// in a QTextEdit.
const QMap<QString, PageJob> pageJobs {
    {"push",
        {MainWindow::pushTab, nullptr,
            {{"lineEditContractAccount", "eosio.token"}, {"lineEditContractAction", "transfer"},
                {"lineEditPermission", "alice"}},
            "pushButtonSend", "statusLine"}},
    {"create account",
        {MainWindow::accountTab, "tabCreateAccount",
            {{"lineEditCreatorName", "eosio"}, {"lineEditNewName", "newaccount11"}}, "pushButtonOk", "statusLine"}},
    {"get account",
        {MainWindow::accountTab, "tabGetAccount", {{"lineEditGetAccountName", "alice"}}, "pushButtonGetAccount",
            "labelAccountStatus"}},
    {"get table",
        {MainWindow::tableTab, nullptr,
            {{"lineEditCode", "eosio.token"}, {"lineEditScope", "alice"}, {"lineEditTableName", "accounts"}},
            "pushButtonGetTable", "statusLine"}},
    {"connect", {MainWindow::settingsTab, nullptr, {}, "pushButtonConnect", "statusLine"}},
    {"chain id", {MainWindow::checkerTab, nullptr, {}, "pushButtonChainId", "labelStatus"}},
};

// One window on a node at the port, with an unlocked wallet for the keys
// an account is created with.
class PageCase {
public:
    // Address and deadline are set before the window is built, so it starts with them in place.
    // The deadline of 1 s keeps the timeout rows short and is the number the expected "within 1 s"
    // text quotes.
    explicit PageCase(quint16 port)
    {
        pointAt(port);
        testSettings().request_deadline_s = 1;
        job = std::make_unique<JobWindow>(wallets);
        unlockedWallet(wallets, "keys", {devPrivateKey});
    }

    // Leaves the page ready for its button to be clicked. It may be called again on the same
    // window, since the fields are simply filled in anew.
    QWidget* open(const PageJob& spec)
    {
        // Clicked, as the user does: the Account tab then lists the wallets.
        QTabBar* bar = job->window->findChild<QTabWidget*>("tabWidget")->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(spec.tab).center());
        // The first click builds the page, the second lists the wallets.
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(spec.tab).center());
        QWidget* page = job->window->page(spec.tab);
        if (spec.subTab)
            showTab(page, spec.subTab);
        // CONNECT works from what is typed in the form, so the current settings are copied there.
        // A test that blanked the host or port in the settings thereby blanks the field as well.
        if (spec.tab == MainWindow::settingsTab) {
            page->findChild<QLineEdit*>("lineEditUrl")->setText(testSettings().base_url);
            page->findChild<QLineEdit*>("lineEditPort")->setText(testSettings().url_port);
        }
        for (const auto& [name, text] : spec.typed)
            typeInto(page, name, text);
        if (spec.tab == MainWindow::pushTab)
            page->findChild<QTextEdit*>("textEditAction")
                ->setPlainText(R"({"from": "alice", "to": "bob", "quantity": "1.0000 SYS", "memo": ""})");
        return page;
    }

    // Runs the page's job to its end; its status line then.
    QLabel* run(const PageJob& spec)
    {
        QWidget* page = open(spec);
        auto* button = page->findChild<QPushButton*>(spec.button);
        QTest::mouseClick(button, Qt::LeftButton);
        // The enabled button is the sign that the job has ended, but it is enabled before the job
        // begins too. This pause lets the click take effect, so the wait below does not pass on
        // the state from before.
        QTest::qWait(50);
        // The 15 s are only an upper limit; a job still running then gives null, which callers
        // check with QVERIFY. The label returned belongs to the page and lives no longer than this
        // PageCase.
        if (!QTest::qWaitFor([button] { return button->isEnabled(); }, 15000))
            return nullptr;
        return page->findChild<QLabel*>(spec.line);
    }

    // Order matters: the wallets are kept in the folder and the window uses the wallets. Members
    // are destroyed in reverse, so the window goes first and the folder last.
    ScratchWorkingDir folder;
    EOSWalletManager wallets {folder.path("data")};
    std::unique_ptr<JobWindow> job;
};

// Adds one row for each pair of page and cause: six pages with three causes give 18 rows, such as
// "push, refused".
void addPageRows(const QStringList& causes)
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("cause");
    for (const QString& page : pageJobs.keys()) {
        for (const QString& cause : causes)
            QTest::addRow("%s, %s", qPrintable(page), qPrintable(cause)) << page << cause;
    }
}

} // namespace

// Every page's status line: one wording for a node that gives no reply,
// nothing sent to an address without a host or port, a line that never
// speaks of an earlier run, and one read whole without moving its page.
class StatusLineTest : public QObject {
    Q_OBJECT

private slots:
    void noReplyNamesAddressAndCause_data();
    void noReplyNamesAddressAndCause();
    void incompleteAddressSendsNothing_data();
    void incompleteAddressSendsNothing();
    void lineClearedByInputOrWarning_data();
    void lineClearedByInputOrWarning();
    void longReasonReadWholeAndCopied();
};

void StatusLineTest::noReplyNamesAddressAndCause_data()
{
    addPageRows({"refused", "timed out", "answered nothing"});
}

void StatusLineTest::noReplyNamesAddressAndCause()
{
    QFETCH(QString, page);
    QFETCH(QString, cause);
    LoopbackHttpServer server;
    quint16 port = server.port();
    // The server above keeps running, but the window is pointed at another port, where nothing
    // listens.
    if (cause == "refused")
        port = LoopbackHttpServer::closedPort();
    else if (cause == "timed out")
        server.hang();
    else
        server.closeUnanswered();
    // How the line must go on after the address; the row's cause is the key.
    const QMap<QString, QString> said {
        {"refused", "cannot be reached: the connection was refused (nothing listens at that port)."},
        {"timed out", "cannot be reached: it timed out, with no answer within 1 s."},
        {"answered nothing", "answered nothing: it closed the connection without a reply."},
    };
    ModalScript boxes;
    PageCase window(port);
    QLabel* line = window.run(pageJobs[page]);
    QVERIFY(line);
    const QRegularExpression wording(QString("^[a-z_ ]+ failed: No reply: http://127\\.0\\.0\\.1:%1/v1/[a-z_/]+ %2")
                                         .arg(port)
                                         .arg(QRegularExpression::escape(said[cause])));
    QVERIFY2(wording.match(line->text()).hasMatch(), qPrintable(line->text()));
    QVERIFY2(boxes.unexpected().isEmpty(), qPrintable(boxes.unexpected().join('\n')));
}

void StatusLineTest::incompleteAddressSendsNothing_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("said");
    for (const QString& page : pageJobs.keys()) {
        // The word "port" only means that one is given: the test looks just at whether this column
        // is empty, and otherwise keeps the server's port.
        QTest::addRow("%s, no host", qPrintable(page)) << page << ""
                                                       << "port"
                                                       << "No node host is given";
        QTest::addRow("%s, no port", qPrintable(page)) << page << "127.0.0.1"
                                                       << ""
                                                       << "No port is given";
    }
}

void StatusLineTest::incompleteAddressSendsNothing()
{
    QFETCH(QString, page);
    QFETCH(QString, host);
    QFETCH(QString, port);
    QFETCH(QString, said);
    LoopbackHttpServer server;
    ModalScript boxes;
    PageCase window(server.port());
    // Placed after the constructor, which points the settings at the server, and before run(),
    // which copies them into the CONNECT form.
    testSettings().base_url = host;
    if (port.isEmpty())
        testSettings().url_port.clear();
    QLabel* line = window.run(pageJobs[page]);
    QVERIFY(line);
    QVERIFY2(line->text().contains(said), qPrintable(line->text()));
    // The server is listening, so a request sent in spite of the missing part could be counted
    // here.
    QCOMPARE(server.requests().size(), 0);
    // CONNECT checks what was typed before anything, with a warning box;
    // the other pages end their job on the line.
    QCOMPARE(boxes.unexpected().size(), page == "connect" ? 1 : 0);
}

void StatusLineTest::lineClearedByInputOrWarning_data()
{
    // "then" is the object name of a field to edit, or one of "bad JSON", "bad name" and "again".
    // "expected" is empty for a cleared line, "box" for the text of the warning, or else a part of
    // the new text.
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("then");
    QTest::addColumn<QString>("expected");
    QTest::newRow("push: arguments edited") << "push"
                                            << "textEditAction"
                                            << "";
    QTest::newRow("push: a warning for bad JSON") << "push"
                                                  << "bad JSON"
                                                  << "box";
    QTest::newRow("push: a new job") << "push"
                                     << "again"
                                     << "failed: No reply";
    QTest::newRow("create account: name edited") << "create account"
                                                 << "lineEditNewName"
                                                 << "";
    QTest::newRow("create account: a warning") << "create account"
                                               << "bad name"
                                               << "box";
    QTest::newRow("get account: name edited") << "get account"
                                              << "lineEditGetAccountName"
                                              << "";
    QTest::newRow("get table: scope edited") << "get table"
                                             << "lineEditScope"
                                             << "";
    QTest::newRow("connect: port edited") << "connect"
                                          << "lineEditPort"
                                          << "";
    QTest::newRow("chain id: signature edited") << "chain id"
                                                << "textEditSignature"
                                                << "";
}

void StatusLineTest::lineClearedByInputOrWarning()
{
    QFETCH(QString, page);
    QFETCH(QString, then);
    QFETCH(QString, expected);
    ModalScript boxes;
    // A closed port makes the first run fail, which leaves the old message that the next step must
    // remove.
    PageCase window(LoopbackHttpServer::closedPort());
    // Indexing a const QMap returns a copy; binding it to a const reference keeps that copy alive
    // until the function ends.
    const PageJob& spec = pageJobs[page];
    QLabel* line = window.run(spec);
    QVERIFY(line);
    QVERIFY2(line->text().contains("failed"), qPrintable(line->text()));
    QWidget* shown = window.job->window->page(spec.tab);
    auto* button = shown->findChild<QPushButton*>(spec.button);
    if (then == "bad JSON") {
        shown->findChild<QTextEdit*>("textEditAction")->setPlainText("{\"to\": ");
        // The warning box is the one answered, not the line it leaves.
        QTest::mouseClick(button, Qt::LeftButton);
    } else if (then == "bad name") {
        typeInto(shown, "lineEditNewName", "Not A Name");
        QTest::mouseClick(button, Qt::LeftButton);
    } else if (then == "again") {
        QTest::mouseClick(button, Qt::LeftButton);
        // Read straight after the click, without waiting: the old failure must already have given
        // way when the click returns. Only then is the second job awaited.
        QVERIFY(line->text().contains("waiting"));
        QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), 15000);
    } else if (auto* edit = shown->findChild<QLineEdit*>(then)) {
        // setText emits textChanged but not textEdited, so the line has to be cleared on the
        // former for this to pass.
        edit->setText(edit->text() + "x");
    } else {
        // Reached when the name is not that of a QLineEdit, as for "textEditAction" and
        // "textEditSignature".
        shown->findChild<QTextEdit*>(then)->insertPlainText("x");
    }
    if (expected.isEmpty()) {
        QCOMPARE(line->text(), QString());
    } else if (expected == "box") {
        // The line says what the warning box said, not the failure before.
        QVERIFY(!boxes.unexpected().isEmpty());
        // The box may say more than the line, so the line is searched for in the box. The check
        // for empty text comes first because any string contains the empty one.
        QVERIFY2(!line->text().isEmpty() && boxes.unexpected().last().contains(line->text()), qPrintable(line->text()));
    } else {
        QVERIFY2(line->text().contains(expected), qPrintable(line->text()));
    }
}

// A reason longer than the line's area wraps in it and scrolls: SEND and
// the line stay where they were, and Copy takes the whole text.
void StatusLineTest::longReasonReadWholeAndCopied()
{
    // 14 times 25 characters plus 17 make 367, and the closing words occur only at the very end,
    // so finding them shows that the text was not cut short.
    const QString message = QString("the stake symbol is SYS; ").repeated(14) + "end of the reason";
    LoopbackHttpServer server;
    // The long text is put in the error's "details", and must reach the line from there.
    server.answer(500,
        QString(R"({"code": 500, "message": "Internal Service Error", "error": {"code": 3010000,
                    "name": "chain_type_exception", "details": [{"message": "%1"}]}})")
            .arg(message)
            .toUtf8());
    ModalScript boxes;
    PageCase window(server.port());
    const PageJob& spec = pageJobs["push"];
    // Opened once before the run only to measure the layout; run() opens the same page again and
    // fills it in the same way.
    QWidget* page = window.open(spec);
    auto* send = page->findChild<QPushButton*>(spec.button);
    auto* area = page->findChild<QScrollArea*>("statusLineArea");
    QVERIFY(area);
    // The page laid out as it is first shown, its action list read.
    QTest::qWait(200);
    // Both places are taken relative to the page, so they can be compared with those after the
    // failure.
    const QPoint sendAt = send->mapTo(page, QPoint());
    const QRect areaAt(area->mapTo(page, QPoint()), area->size());
    QLabel* line = window.run(spec);
    QVERIFY(line);
    QVERIFY2(line->text().contains("end of the reason"), qPrintable(line->text()));
    QCOMPARE(send->mapTo(page, QPoint()), sendAt);
    QCOMPARE(QRect(area->mapTo(page, QPoint()), area->size()), areaAt);
    QVERIFY(line->wordWrap());
    // Guards the test itself: if the label fitted its area, the unchanged positions would prove
    // nothing about long text.
    QVERIFY2(line->height() > area->viewport()->height(), "the long reason fits, so nothing here was tested");
    // Equal widths mean the text wraps within the area and needs no sideways scrolling.
    QCOMPARE(line->width(), area->viewport()->width());
    QTest::mouseClick(page->findChild<QPushButton*>("statusLineCopy"), Qt::LeftButton);
    // The comparison is with the label's full text, including the part scrolled out of view.
    QCOMPARE(QApplication::clipboard()->text(), line->text());
}

// Takes the place of QTEST_MAIN because the choice has to be made before a QApplication exists.
// Without arguments the run is handed to runEachCaseAlone; with any, such as the name of one test,
// the tests run in this process.
int main(int argc, char* argv[])
{
    if (argc == 1)
        return runEachCaseAlone(argc, argv);
    QApplication app(argc, argv);
    StatusLineTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "StatusLineTest.moc"
