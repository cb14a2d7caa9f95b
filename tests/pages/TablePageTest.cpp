/*
 * Checks how the Get Table page reads a table in pages, carries on from the node's next key,
 * cancels, and refuses input it cannot send. The paging cases call openOn for a node and a window,
 * fill the form with askForItems, click, and wait on queryEnded before they read the rows, the
 * status line and the request shown. The cases on the scope label and on refused input build a
 * TableFrame of their own and need no node. The expected ids rest on the items table of the
 * simulated node, which holds 600 rows.
 */
#include "support/JobFixture.h"
#include "support/LoopbackHttpServer.h"
#include "support/ModalScript.h"
#include "support/WidgetText.h"
#include "ui/ErrorBox.h"
#include "ui/MainWindow.h"
#include "ui/TableFrame.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QtTest>

#include <memory>

namespace {

QString statusLine(QWidget* page)
{
    return page->findChild<QLabel*>("statusLine")->text();
}

QPushButton* button(QWidget* page, const char* name)
{
    return page->findChild<QPushButton*>(name);
}

// The Cancel button is shown while a query runs, so its being hidden marks the end. isHidden looks
// at the button's own flag and not at whether its parents are on screen. It also holds before a
// query has begun, so wait on it only after the click that starts one.
bool queryEnded(QWidget* page)
{
    return button(page, "statusLineCancel")->isHidden();
}

// Asks the view for its model at each call, so the answer is right even if the view has been given
// another model since.
const QAbstractItemModel* rows(QWidget* page)
{
    return page->findChild<QTableView*>("tableViewRows")->model();
}

// The id column's text in the row.
QString idAt(QWidget* page, int row)
{
    const QAbstractItemModel* model = rows(page);
    for (int column = 0; column < model->columnCount(); ++column) {
        // The column is found by its header, so the checks do not depend on the column order. With
        // no id column the result is an empty string.
        if (model->headerData(column, Qt::Horizontal).toString() == "id")
            return model->index(row, column).data().toString();
    }
    return QString();
}

// The items table of devtables, limit rows a page, by the index given.
void askForItems(QWidget* page, int limit, int indexPosition = 1, const QString& keyType = "i64")
{
    typeInto(page, "lineEditCode", "devtables");
    typeInto(page, "lineEditScope", "devtables");
    typeInto(page, "lineEditTableName", "items");
    page->findChild<QSpinBox*>("spinBoxLimit")->setValue(limit);
    // Index positions count from 1, as index_position does in the request, and combo box entries
    // from 0: position 3 selects entry 2.
    page->findChild<QComboBox*>("comboBoxIndex")->setCurrentIndex(indexPosition - 1);
    page->findChild<QComboBox*>("comboBoxKeyType")->setCurrentText(keyType);
}

} // namespace

// The Get Table page in the window against the simulated node: a page, the
// next one from next_key, every row page by page with Cancel, and what it
// refuses to send. Each case starts its own node and window.
class TablePageTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void allRowsPageByPage_data();
    void allRowsPageByPage();
    void nextPageFromNextKey_data();
    void nextPageFromNextKey();
    void allRowsCancelKeepsRowsRead();
    void allRowsStopsAtMostRowsSet();
    void scopeFieldSaysHowItIsRead_data();
    void scopeFieldSaysHowItIsRead();
    void unreadableInputNotSent_data();
    void unreadableInputNotSent();

private:
    // Sets page, so it comes first in each case that works in the window.
    void openOn(const QStringList& nodeOptions);

    std::unique_ptr<JobFixture> fixture;
    // Points into the fixture's window and is stale once cleanup has run, until the next openOn.
    // The cases with a TableFrame of their own leave it alone.
    TableFrame* page = nullptr;
};

void TablePageTest::init()
{
    fixture = std::make_unique<JobFixture>();
}

void TablePageTest::cleanup()
{
    fixture.reset();
}

void TablePageTest::openOn(const QStringList& nodeOptions)
{
    QVERIFY2(fixture->startNode(nodeOptions), qPrintable(fixture->error()));
    fixture->openWindow();
    page = fixture->window()->page(MainWindow::tableTab)->findChild<TableFrame*>();
    QVERIFY(page);
}

// Both node profiles must give the same rows, order and final state.
void TablePageTest::allRowsPageByPage_data()
{
    QTest::addColumn<QString>("profile");
    QTest::newRow("today") << "today";
    QTest::newRow("2018") << "2018";
}

// All 600 rows by score, 100 a page: the table ends holding every one, the
// last request asked from the sixth page's key, and no next page is left.
void TablePageTest::allRowsPageByPage()
{
    QFETCH(QString, profile);
    openOn({"--profile", profile});
    // Index 3 with float64 keys is the order by score.
    askForItems(page, 100, 3, "float64");
    QTest::mouseClick(button(page, "pushButtonAllRows"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(queryEnded(page), 20000);

    QCOMPARE(statusLine(page), QString("600 row(s)"));
    QCOMPARE(rows(page)->rowCount(), 600);
    // In order of id, row 358 could not come first, so this shows that the chosen index set the
    // order.
    QCOMPARE(idAt(page, 0), QString("358"));
    QVERIFY(!button(page, "pushButtonNextPage")->isEnabled());
    // The page shows the request it sent last, so these checks look at the final page and not the
    // first.
    const QJsonObject last = QJsonDocument::fromJson(plainText(page, "textEditInput").toUtf8()).object();
    QCOMPARE(last.value("index_position").toString(), QString("3"));
    QCOMPARE(last.value("key_type").toString(), QString("float64"));
    // No lower bound was typed, so a filled one can only come from the key that the page before it
    // returned.
    QVERIFY(!last.value("lower_bound").toString().isEmpty());
}

// With 250 rows a page, going up reads ids 1 to 250 and leaves 251 next; going down from 600 reads
// to 351 and leaves 350. bound names the field that must receive that key.
void TablePageTest::nextPageFromNextKey_data()
{
    QTest::addColumn<bool>("reverse");
    QTest::addColumn<QString>("bound");
    QTest::addColumn<QString>("firstOfNext");
    QTest::newRow("up from the lowest") << false << "lineEditLowerBound"
                                        << "251";
    QTest::newRow("down from the highest") << true << "lineEditUpperBound"
                                           << "350";
}

// Next page puts next_key into the bound it reads from, so the field and
// the request shown say what the page is.
void TablePageTest::nextPageFromNextKey()
{
    QFETCH(bool, reverse);
    QFETCH(QString, bound);
    QFETCH(QString, firstOfNext);
    openOn({"--profile", "today"});
    askForItems(page, 250);
    page->findChild<QCheckBox*>("checkBoxReverse")->setChecked(reverse);
    // Before the first reply there is no key to go on from.
    QVERIFY(!button(page, "pushButtonNextPage")->isEnabled());
    QTest::mouseClick(button(page, "pushButtonGetTable"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(queryEnded(page), 10000);
    QCOMPARE(statusLine(page), "250 row(s); more rows follow from key " + firstOfNext);

    QVERIFY(button(page, "pushButtonNextPage")->isEnabled());
    QTest::mouseClick(button(page, "pushButtonNextPage"), Qt::LeftButton);
    // Checked before the wait: the click itself writes the key into the field, ahead of the reply.
    QCOMPARE(page->findChild<QLineEdit*>(bound)->text(), firstOfNext);
    QTRY_VERIFY_WITH_TIMEOUT(queryEnded(page), 10000);
    // The new page replaces the old rows; added to them they would make 500.
    QCOMPARE(rows(page)->rowCount(), 250);
    QCOMPARE(idAt(page, 0), firstOfNext);
    // The quotes matter: the key goes into the request as a JSON string, not a number.
    QVERIFY(plainText(page, "textEditInput").contains("\"" + firstOfNext + "\""));
}

// One row a page is 600 requests; Cancel stops them with the rows read
// shown and a next page to go on from.
void TablePageTest::allRowsCancelKeepsRowsRead()
{
    openOn({"--profile", "today"});
    askForItems(page, 1);
    QTest::mouseClick(button(page, "pushButtonAllRows"), Qt::LeftButton);
    // Waits for a few rows, so that Cancel meets a run already under way and there is something to
    // keep.
    QTRY_VERIFY_WITH_TIMEOUT(rows(page)->rowCount() >= 3, 10000);
    // Cancel is clicked once the status line reports a wait, so that it interrupts a request.
    QTRY_VERIFY_WITH_TIMEOUT(statusLine(page).contains(" row(s) read: waiting, "), 5000);
    QTest::mouseClick(button(page, "statusLineCancel"), Qt::LeftButton);

    // No wait here: the query must be over by the time the click on Cancel returns.
    QVERIFY(queryEnded(page));
    QVERIFY2(statusLine(page).startsWith("Cancelled at get_table_rows."), qPrintable(statusLine(page)));
    const int held = rows(page)->rowCount();
    QVERIFY(held >= 3 && held < 600);
    // A reply still on its way when Cancel was clicked gets time to arrive; it must not add a row.
    QTest::qWait(300);
    QCOMPARE(rows(page)->rowCount(), held);
    QVERIFY(button(page, "pushButtonNextPage")->isEnabled());
    QVERIFY(button(page, "pushButtonAllRows")->isEnabled());
}

// The most rows set on the page end All rows with the next page offered.
void TablePageTest::allRowsStopsAtMostRowsSet()
{
    openOn({"--profile", "today"});
    askForItems(page, 100);
    // 250 is not a multiple of the 100 rows a page: two full pages leave room for 50, so the run
    // must end at 250 rows with key 251 next, not at 300 with 301.
    page->findChild<QSpinBox*>("spinBoxMostRows")->setValue(250);
    QTest::mouseClick(button(page, "pushButtonAllRows"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(queryEnded(page), 10000);

    QCOMPARE(statusLine(page), QString("250 row(s); more rows follow from key 251"));
    QCOMPARE(rows(page)->rowCount(), 250);
    QVERIFY(button(page, "pushButtonNextPage")->isEnabled());
}

// The kinds overlap, so the rows also fix which one wins: 1234 uses only characters a name may
// have, yet is read as a number. SYS cannot be a name, as names have no upper-case letters.
void TablePageTest::scopeFieldSaysHowItIsRead_data()
{
    QTest::addColumn<QString>("scope");
    QTest::addColumn<QString>("says");
    QTest::newRow("name") << "eosio"
                          << "Read as a name.";
    QTest::newRow("number") << "1234"
                            << "Read as a number.";
    QTest::newRow("symbol code") << "SYS"
                                 << "Read as a symbol code.";
    QTest::newRow("symbol") << "4,SYS"
                            << "Read as a symbol (precision, code).";
    QTest::newRow("none of them") << "Alice-1"
                                  << "Not a number, name, symbol or symbol code: the node cannot read it.";
}

void TablePageTest::scopeFieldSaysHowItIsRead()
{
    QFETCH(QString, scope);
    // The reading depends on the typed text alone, so a frame without window or node is enough.
    TableFrame frame(testSettings());
    typeInto(&frame, "lineEditScope", scope);
    // QTEST compares with the data column of that name, which is why says is not fetched above.
    QTEST(frame.findChild<QLabel*>("labelScopeReading")->text(), "says");
    QCOMPARE(frame.findChild<QLabel*>("labelAccount")->text(), QString("Scope:"));
}

// Each row has one unreadable input, either the scope or a bound that does not fit the key type.
// says is the start of the message, so a row may stop before the explanation of the type.
void TablePageTest::unreadableInputNotSent_data()
{
    QTest::addColumn<QString>("scope");
    QTest::addColumn<int>("indexPosition");
    QTest::addColumn<QString>("keyType");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("bound");
    QTest::addColumn<QString>("says");
    QTest::newRow("scope") << "not-a-scope" << 1 << "i64"
                           << "lineEditLowerBound"
                           << ""
                           << "The scope \"not-a-scope\" is not a number, name, symbol (such as 4,SYS) or symbol "
                              "code (such as SYS), so the node cannot read it.";
    QTest::newRow("name bound of upper case") << "devtables" << 2 << "name"
                                              << "lineEditLowerBound"
                                              << "Bob"
                                              << "The lower bound \"Bob\" is not a key of type name. ";
    QTest::newRow("float bound that is a name") << "devtables" << 3 << "float64"
                                                << "lineEditUpperBound"
                                                << "bob"
                                                << "The upper bound \"bob\" is not a key of type float64. It takes a "
                                                   "decimal number such as 12.5 or 1e-3.";
    QTest::newRow("primary bound that is a float") << "devtables" << 1 << "i64"
                                                   << "lineEditLowerBound"
                                                   << "2.7"
                                                   << "The lower bound \"2.7\" is not a key of type the primary key. ";
}

// A scope or bound the node cannot read is refused with a warning box and
// on the status line, and nothing is sent.
void TablePageTest::unreadableInputNotSent()
{
    QFETCH(QString, scope);
    QFETCH(int, indexPosition);
    QFETCH(QString, keyType);
    QFETCH(QString, field);
    QFETCH(QString, bound);
    QFETCH(QString, says);
    LoopbackHttpServer server;
    pointAt(server.port());
    TableFrame frame(testSettings());
    askForItems(&frame, 10, indexPosition, keyType);
    // Has to follow askForItems, which types devtables as the scope and would overwrite the row's
    // value.
    typeInto(&frame, "lineEditScope", scope);
    typeInto(&frame, qPrintable(field), bound);
    QList<SeenBox> seen;
    ModalScript script;
    script.then(answerBox(&seen));
    QTest::mouseClick(button(&frame, "pushButtonGetTable"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(script.finished(), 5000);

    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].icon, QMessageBox::Warning);
    QVERIFY2(seen[0].text.startsWith(says), qPrintable(seen[0].text));
    // The status line repeats the box's text in full, so the reason can still be read after the
    // box is closed.
    QCOMPARE(statusLine(&frame), seen[0].text);
    QTest::qWait(100);
    QVERIFY(server.requests().isEmpty());
    // The request field stays empty as well, so the page does not show a request that never went
    // out.
    QVERIFY(plainText(&frame, "textEditInput").isEmpty());
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The hook has to be in place before qExec starts the cases, so main is written out here in
    // place of QTEST_MAIN.
    installWalletMessageHook();
    TablePageTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "TablePageTest.moc"
