/*
 * Drives the program's pages through their widgets, found by object name, and checks what they
 * send to a loopback server, what they show and what they store. A case that needs a node starts
 * its own server, points the shared settings at it or types its address into the page, presses the
 * button and polls until the answer shows. A slot ending in _data fills a table of rows, and the
 * slot of the same name without the suffix runs once for each row. Some cases leave the pages out
 * and call the rows model, the summary tree or jsonText() directly.
 */
#include "Jobs/TableRows.h"
#include "Wallet/EOSWalletManager.h"
#include "support/LoopWatch.h"
#include "support/LoopbackHttpServer.h"
#include "support/ModalScript.h"
#include "support/ScratchWorkingDir.h"
#include "support/WidgetText.h"
#include "ui/AccountSummaryTree.h"
#include "ui/CreateAccountFrame.h"
#include "ui/JsonText.h"
#include "ui/OutputFrame.h"
#include "ui/PushFrame.h"
#include "ui/SampledColumns.h"
#include "ui/Settings.h"
#include "ui/SettingsFrame.h"
#include "ui/TableFrame.h"
#include "ui/TableRowsModel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableView>
#include <QToolTip>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

// Table and Settings pages driven through their widgets against a loopback
// server, each case in a fresh working folder.
class PagesTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init() before and cleanup() after each case and, where a case has a data
    // table, around each of its rows, so no row starts with the files or settings of the one
    // before.
    void init();
    void cleanup();

    void tableRequestBodyInKeyOrder();
    void tableKeepsOutputOnBadReply_data();
    void tableKeepsOutputOnBadReply();
    void tableRowsShown();
    void tableFailureOnStatusLine_data();
    void tableFailureOnStatusLine();
    void largeTableKeepsWindowResponsive_data();
    void largeTableKeepsWindowResponsive();
    void wideTableShows();
    void tableModelAddsPageInPlace_data();
    void tableModelAddsPageInPlace();

    void settingsOpensWithLoadedValues();
    void settingsConnectSavesBeforeTrying();
    void settingsShowsReplyOrEmpties_data();
    void settingsShowsReplyOrEmpties();
    void settingsPortOutOfRangeRefused_data();
    void settingsPortOutOfRangeRefused();

    void summaryCellsShownWhole();

    void fieldsKeepWhatIsTyped_data();
    void fieldsKeepWhatIsTyped();

    void jsonTextCutsOnlyWhatIsTooLong_data();
    void jsonTextCutsOnlyWhatIsTooLong();
    void longReplyCutPastTheLimit();
    void hugeReplyShownCut();

private:
    void pointAt(const LoopbackHttpServer& server);
    // Fills the three fields and presses GET TABLE.
    static void getTable(TableFrame& page);

    // Declared before wallets, which is given a path inside it, so that member destruction also
    // lets go of the manager first.
    std::unique_ptr<ScratchWorkingDir> folder;
    std::unique_ptr<EOSWalletManager> wallets;
    // Shared with the page under test: pages are built on this object, and
    // settingsConnectSavesBeforeTrying() reads the typed values back from it after the click.
    Settings settings;
};

// The folder has to be there before the manager is built, because the manager's path lies inside
// it.
void PagesTest::init()
{
    folder = std::make_unique<ScratchWorkingDir>();
    wallets = std::make_unique<EOSWalletManager>(folder->path("data"));
    // Assigns a whole new value, so that a field which only one case sets, such as history_api,
    // does not carry over. The third value is the skip-signature flag, which
    // settingsConnectSavesBeforeTrying() expects to find saved as "true".
    settings = {QString(), QString(), true};
}

// Undoes init() in reverse: the manager works on a path in the folder, so it has to go first.
void PagesTest::cleanup()
{
    wallets.reset();
    folder.reset();
}

// Makes the server the node that a page built on settings will ask. Its callers run it before they
// create the page. The address has no scheme, as a user would type it; the port is the one the
// server was given, so it differs from run to run.
void PagesTest::pointAt(const LoopbackHttpServer& server)
{
    settings.base_url = "127.0.0.1";
    settings.url_port = QString::number(server.port());
}

// Pins the exact bytes of the request: four-space indentation, keys in ascending order and a
// closing line break, as Qt writes an indented JSON document. A changed default or an added key in
// the request shows up here first.
void PagesTest::tableRequestBodyInKeyOrder()
{
    LoopbackHttpServer server;
    const QByteArray reply = R"({"rows":[{"balance":"10.0000 SYS"}],"more":false})";
    server.answer(200, reply);
    pointAt(server);

    TableFrame page(settings);
    typeInto(&page, "lineEditCode", "eosio.token");
    typeInto(&page, "lineEditScope", "eosio");
    typeInto(&page, "lineEditTableName", "accounts");
    QTest::mouseClick(page.findChild<QPushButton*>("pushButtonGetTable"), Qt::LeftButton);

    auto* output = page.findChild<QPlainTextEdit*>("textEditOutput");
    // The output fills only after the reply has come in, so once it holds text the server has
    // surely recorded the request read on the next line.
    QTRY_VERIFY_WITH_TIMEOUT(!output->toPlainText().isEmpty(), 5000);
    const QByteArray sent = server.requests().first().body;
    // Only three fields were typed; the rest are the page's defaults: a limit of 10 and empty
    // strings for both bounds and the table key.
    const QByteArray expected = "{\n"
                                "    \"code\": \"eosio.token\",\n"
                                "    \"json\": true,\n"
                                "    \"limit\": 10,\n"
                                "    \"lower_bound\": \"\",\n"
                                "    \"scope\": \"eosio\",\n"
                                "    \"table\": \"accounts\",\n"
                                "    \"table_key\": \"\",\n"
                                "    \"upper_bound\": \"\"\n"
                                "}\n";
    QCOMPARE(sent, expected);
    // The page has to show the user the same text that went over the wire, not a second rendering
    // of it.
    QCOMPARE(page.findChild<QPlainTextEdit*>("textEditInput")->toPlainText().toUtf8(), expected);
    // The output is the reply laid out anew by Qt, so "more" comes before "rows" although the
    // server sent them the other way round.
    QCOMPARE(output->toPlainText(), QString::fromUtf8(QJsonDocument::fromJson(reply).toJson()));
}

// Replies with status 200 whose body does not parse as JSON; the last is 10 MB of one control
// character, to show that size alone changes nothing.
void PagesTest::tableKeepsOutputOnBadReply_data()
{
    QTest::addColumn<QByteArray>("second");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("html") << QByteArray("<html><body>502 Bad Gateway</body></html>");
    QTest::newRow("truncated json") << QByteArray("{\"rows\": [1, 2");
    QTest::newRow("huge garbage") << QByteArray(10 * 1024 * 1024, '\x7f');
}

// Sends one good query, then a second one with a bad reply, and checks that the output still holds
// the first answer. The Settings page does the opposite and empties its output, see
// settingsShowsReplyOrEmpties().
void PagesTest::tableKeepsOutputOnBadReply()
{
    QFETCH(QByteArray, second);
    LoopbackHttpServer server;
    server.answer(200, R"({"rows":[],"more":false})");
    pointAt(server);

    TableFrame page(settings);
    auto* button = page.findChild<QPushButton*>("pushButtonGetTable");
    auto* output = page.findChild<QPlainTextEdit*>("textEditOutput");
    auto* input = page.findChild<QPlainTextEdit*>("textEditInput");
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(output->toPlainText().contains("\"more\": false"), 5000);
    const QString first = output->toPlainText();

    // Replaces the answer for later requests; the first reply has already been shown by now, so it
    // cannot be affected.
    server.answer(200, second);
    typeInto(&page, "lineEditTableName", "other");
    QTest::mouseClick(button, Qt::LeftButton);
    // Checked with no wait in between: the request text has to change within the click itself,
    // before a reply can have been handled.
    QVERIFY(input->toPlainText().contains("\"table\": \"other\""));
    QTRY_COMPARE_WITH_TIMEOUT(server.requests().size(), 2, 5000);
    // The request count says only that the server was asked. Nothing visible marks a reply that
    // changes nothing, so the test gives the page 200 ms in which a wrong update would show.
    QTest::qWait(200);
    QCOMPARE(output->toPlainText(), first);
}

// Leaves the limit box alone, so a case that wants another limit sets it before calling this. It
// returns right after the click; the caller has to wait for the answer, for example with
// queryEnded().
void PagesTest::getTable(TableFrame& page)
{
    typeInto(&page, "lineEditCode", "eosio.token");
    typeInto(&page, "lineEditScope", "eosio");
    typeInto(&page, "lineEditTableName", "accounts");
    QTest::mouseClick(page.findChild<QPushButton*>("pushButtonGetTable"), Qt::LeftButton);
}

namespace {

QString statusText(QWidget* page)
{
    return page->findChild<QLabel*>("statusLine")->text();
}

// The query has ended once its Cancel button is gone again.
bool queryEnded(QWidget* page)
{
    // isHidden() rather than isVisible(), because many cases never show the page and a child of an
    // unshown parent is never visible. The button is hidden before a query too, so this tells
    // something only after GET TABLE has been pressed.
    return page->findChild<QPushButton*>("statusLineCancel")->isHidden();
}

// Reads the table as text. The first entry is the header, so the list is one longer than the
// number of rows: a table with one row gives a size of 2.
QList<QStringList> shownRows(QWidget* page)
{
    const QAbstractItemModel* model = page->findChild<QTableView*>("tableViewRows")->model();
    QList<QStringList> rows;
    QStringList header;
    for (int column = 0; column < model->columnCount(); ++column)
        header << model->headerData(column, Qt::Horizontal).toString();
    rows << header;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells << model->index(row, column).data().toString();
        rows << cells;
    }
    return rows;
}

} // namespace

// Columns are the union of the rows' keys as Qt reads them (each object's
// keys in ascending order), a row that is not an object shows whole, nested
// values as compact JSON; the limit set goes into the request.
void PagesTest::tableRowsShown()
{
    // The first row gives data, id, ok, owner in key order; the second adds only memo, which goes
    // after them; the bare string "0a0b" brings the extra "(row)" column. Cells a row has no value
    // for read as empty text.
    LoopbackHttpServer server;
    server.answer(200, R"({"rows": [{"owner": "alice", "id": 1, "data": {"a": [1, 2]}, "ok": true},
        {"memo": "x", "owner": "bob", "id": 2.5}, "0a0b"], "more": true, "next_key": "3"})");
    pointAt(server);
    TableFrame page(settings);
    // Set before getTable(), which presses the button; 250 differs from the default of 10, so
    // finding it in the request proves the box was read.
    page.findChild<QSpinBox*>("spinBoxLimit")->setValue(250);
    getTable(page);

    QTRY_VERIFY_WITH_TIMEOUT(queryEnded(&page), 5000);
    QCOMPARE(statusText(&page), QString("3 row(s); more rows follow from key 3"));
    QCOMPARE(QJsonDocument::fromJson(server.requests().first().body).object().value("limit").toInt(), 250);
    const QList<QStringList> expected {{"data", "id", "ok", "owner", "memo", "(row)"},
        {"{\"a\":[1,2]}", "1", "true", "alice", "", ""}, {"", "2.5", "", "bob", "x", ""}, {"", "", "", "", "", "0a0b"}};
    QCOMPARE(shownRows(&page), expected);
    // Polled on its own, since the JSON text may appear a little later than the rows and the
    // status line.
    QTRY_VERIFY_WITH_TIMEOUT(
        page.findChild<QPlainTextEdit*>("textEditOutput")->toPlainText().contains("\"next_key\": \"3\""), 5000);
}

// The three ways a query fails: the node answers with an error, the body is not JSON, or the JSON
// lacks the rows. A plain literal is stored as a QString, so the byte column needs an explicit
// QByteArray to match its type.
void PagesTest::tableFailureOnStatusLine_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("jsonShown");
    QTest::newRow("node error") << 500
                                << QByteArray(R"({"code": 500, "message": "Internal Service Error", "error": {"code":
        3060002, "name": "account_query_exception", "what": "Account Query Exception",
        "details": [{"message": "Fail to retrieve account for nobody"}]}})")
                                << "The node refused: " << true;
    QTest::newRow("not json") << 200 << QByteArray("<html>502</html>") << "is not a JSON object" << false;
    QTest::newRow("no rows") << 200 << QByteArray(R"({"more": false})") << "holds no \"rows\" array" << true;
}

// First fills the table with one good row, then makes the same query fail, so that both the
// failure text and what stays on the page can be checked.
void PagesTest::tableFailureOnStatusLine()
{
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(QString, reason);
    QFETCH(bool, jsonShown);
    LoopbackHttpServer server;
    server.answer(200, R"({"rows": [{"balance": "1.0000 SYS"}], "more": false})");
    pointAt(server);
    TableFrame page(settings);
    getTable(page);
    // Waits for the first query to finish in full before the server's answer is changed; otherwise
    // the first request could get the failing reply.
    QTRY_COMPARE_WITH_TIMEOUT(statusText(&page), QString("1 row(s)"), 5000);

    server.answer(status, reply);
    QTest::mouseClick(page.findChild<QPushButton*>("pushButtonGetTable"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(queryEnded(&page), 5000);
    QVERIFY2(statusText(&page).startsWith("get_table_rows failed: ") && statusText(&page).contains(reason),
        qPrintable(statusText(&page)));
    // The JSON tab shows the second reply when it is JSON, a moment after the
    // status line; else it keeps the first.
    auto* output = page.findChild<QPlainTextEdit*>("textEditOutput");
    // Tells the second reply from the first by its text. "code" occurs only in the node error. In
    // the "no rows" reply "more" is the last key, so a line break and a brace follow it, while in
    // the first reply a comma and "rows" come after it.
    const auto showsSecond = [output] {
        const QString text = output->toPlainText();
        return text.contains("\"code\"") || text.contains("\"more\": false\n}");
    };
    if (jsonShown) {
        QTRY_VERIFY_WITH_TIMEOUT(showsSecond(), 5000);
    } else {
        // A reply that must not show gives no sign to wait for, so the check runs after a fixed
        // pause.
        QTest::qWait(200);
        QVERIFY(!showsSecond());
        QVERIFY(output->toPlainText().contains("1.0000 SYS"));
    }
    // The rows read before stay, as the JSON of a reply that is none does.
    QCOMPARE(shownRows(&page).size(), 2);
}

// Two shapes of a large reply: many small rows, and one row with a single huge string.
// firstCellLength is the size of the text at row 0, column 0.
void PagesTest::largeTableKeepsWindowResponsive_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("firstCellLength");
    QJsonArray many;
    // Fills a page to the highest limit a request may ask for; the expected count of 10000 below
    // depends on that constant. Keys sort as balance, data, id, owner, so the first cell is
    // "1.0000 SYS", which is 10 characters.
    for (int i = 0; i < TableRequest::maxLimit; ++i)
        many.append(QJsonObject {{"id", i}, {"owner", QString("owner%1").arg(i)}, {"balance", "1.0000 SYS"},
            {"data", QJsonObject {{"memo", "m"}, {"list", QJsonArray {1, 2, 3}}}}});
    QTest::newRow("10,000 rows") << QJsonDocument(QJsonObject {{"rows", many}, {"more", false}}).toJson() << 10000
                                 << 10;
    const QByteArray huge(10 * 1024 * 1024, 'z');
    // The memo has 10 MB, but the model hands out at most maxCellLength characters of it, so the
    // view never has to lay out the whole string.
    QTest::newRow("one 10 MB string") << QByteArray("{\"rows\": [{\"memo\": \"" + huge + "\"}], \"more\": false}") << 1
                                      << maxCellLength;
}

// The reply is read off the GUI thread: when it has been handed over the
// table is still empty, and once the rows and the JSON show the table holds
// every row.
void PagesTest::largeTableKeepsWindowResponsive()
{
    QFETCH(QByteArray, reply);
    LoopbackHttpServer server;
    server.answer(200, reply);
    pointAt(server);
    TableFrame page(settings);
    page.resize(900, 600);
    page.show();
    const QAbstractItemModel* model = page.findChild<QTableView*>("tableViewRows")->model();

    // Set up before the query starts; the function tells the watch whether the model already held
    // rows at the moment the reply was handed over.
    LoopWatch watch([model] { return model->rowCount() > 0; });
    page.findChild<QSpinBox*>("spinBoxLimit")->setValue(TableRequest::maxLimit);
    getTable(page);
    QTRY_VERIFY_WITH_TIMEOUT(queryEnded(&page), 30000);
    auto* json = page.findChild<QPlainTextEdit*>("textEditOutput");
    // The start of the text shows that the whole reply was laid out: "more" stood last in what was
    // sent and comes first here.
    QTRY_VERIFY_WITH_TIMEOUT(json->toPlainText().startsWith("{\n    \"more\": false,\n    \"rows\": [\n"), 30000);

    QVERIFY(watch.handedOut());
    QVERIFY(!watch.shownAtHandout());
    QTEST(model->rowCount(), "rows");
    QTEST(model->index(0, 0).data().toString().size(), "firstCellLength");
}

// A row of 400,000 members (a 5.8 MB reply) is read off the GUI thread; what
// is left for it, setting and sizing the table, is shown to its last column
// (its time against Qt's parse of the reply is measured in bench/).
void PagesTest::wideTableShows()
{
    QJsonObject row;
    // The number is padded to six digits, so that text order equals number order: k000002 sorts
    // before k000010. Column 399999 therefore belongs to k399999 and holds 399999.
    for (int i = 0; i < 400000; ++i)
        row.insert(QString("k%1").arg(i, 6, 10, QChar('0')), i);
    const QByteArray reply = QJsonDocument(QJsonObject {{"rows", QJsonArray {row}}, {"more", false}}).toJson();
    // Calls the reader directly, with no page or server, so that only the work of model and view
    // follows.
    const TableReply read = readTableReply(reply, 200, JobKnowledge());
    QCOMPARE(read.rows.columns.size(), 400000);
    QTableView view;
    TableRowsModel model;
    // Set up before the model is attached and filled, so the view already has its row settings
    // when the columns arrive.
    useUniformRows(&view);
    view.setModel(&model);
    view.resize(900, 600);
    view.show();
    model.setRows(read.rows);
    sizeColumnsFromSample(&view);
    // Paints at once instead of waiting for the event loop, so a fault in drawing so many columns
    // comes up inside this case.
    view.repaint();
    QCoreApplication::processEvents();
    QCOMPARE(model.index(0, 399999).data().toString(), QString("399999"));
}

// The model starts with the rows for a and b. kept is how many of the leading rows the caller says
// are already shown, and reset is whether the model has to start again.
void PagesTest::tableModelAddsPageInPlace_data()
{
    QTest::addColumn<QJsonArray>("next");
    QTest::addColumn<int>("kept");
    QTest::addColumn<bool>("reset");
    QTest::addColumn<int>("columnsAdded");
    const QJsonObject a {{"id", 1}, {"owner", "a"}};
    const QJsonObject b {{"id", 2}, {"owner", "b"}};
    const QJsonObject c {{"id", 3}, {"owner", "c"}};
    QTest::newRow("a page after the rows held") << QJsonArray {a, b, c} << 2 << false << 0;
    QTest::newRow("a page that brings a column")
        << QJsonArray {a, b, QJsonObject {{"id", 3}, {"owner", "c"}, {"payer", "p"}}} << 2 << false << 1;
    QTest::newRow("rows of another query") << QJsonArray {c} << 0 << true << 0;
    // The model holds two rows, so a claim of three kept cannot be right and has to lead to a
    // reset, even though the first two rows match.
    QTest::newRow("kept more than the model holds") << QJsonArray {a, b, c} << 3 << true << 0;
}

// A page added to the rows shown is inserted after them, so a view keeps
// its place and the texts made; anything else starts the model again.
void PagesTest::tableModelAddsPageInPlace()
{
    QFETCH(QJsonArray, next);
    QFETCH(int, kept);
    QFETCH(bool, reset);
    QFETCH(int, columnsAdded);
    TableRowsModel model;
    model.setRows(
        tableRows(QJsonArray {QJsonObject {{"id", 1}, {"owner", "a"}}, QJsonObject {{"id", 2}, {"owner", "b"}}}));
    // Reads a cell before the page is added, so that the model has already made a text for it when
    // setRows() runs again.
    QCOMPARE(model.index(1, 1).data().toString(), QString("b"));
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy columns(&model, &QAbstractItemModel::columnsInserted);

    model.setRows(tableRows(next), kept);
    // A reset and an insertion exclude each other: a reset row expects one modelReset and no
    // rowsInserted, any other row the reverse. New columns come in one signal, however many there
    // are.
    QCOMPARE(resets.size() == 1, reset);
    QCOMPARE(inserted.isEmpty(), reset);
    QCOMPARE(columns.size(), columnsAdded > 0 ? 1 : 0);
    QCOMPARE(model.rowCount(), next.size());
    QCOMPARE(model.columnCount(), 2 + columnsAdded);
    // Column 1 is owner in each row of the data table, since payer sorts after it, and the last
    // row of each page is c.
    QCOMPARE(model.index(next.size() - 1, 1).data().toString(), QString("c"));
    // The second argument of rowsInserted is the first new row; with two rows kept it has to be 2,
    // right behind the old ones.
    if (!reset)
        QCOMPARE(inserted.first().at(1).toInt(), kept);
}

// The checkbox is hidden but still carries the loaded value. A page that dropped it from its state
// would lose the setting at the next save.
void PagesTest::settingsOpensWithLoadedValues()
{
    settings.base_url = "node.example";
    settings.url_port = "8888";
    settings.skip_signature = true;
    settings.history_api = "https://history.example";
    SettingsFrame page(settings);
    QCOMPARE(page.findChild<QLineEdit*>("lineEditUrl")->text(), QString("node.example"));
    QCOMPARE(page.findChild<QLineEdit*>("lineEditHistoryApi")->text(), QString("https://history.example"));
    QCOMPARE(page.findChild<QLineEdit*>("lineEditPort")->text(), QString("8888"));
    auto* box = page.findChild<QCheckBox*>("checkBoxSkipSignature");
    QVERIFY(box->isChecked());
    QVERIFY(box->isHidden());
}

// Connects to a port where nothing listens, and checks right after the click without running the
// event loop. The values therefore have to be stored during the click, whatever becomes of the
// connection.
void PagesTest::settingsConnectSavesBeforeTrying()
{
    SettingsFrame page(settings);
    const QString port = QString::number(LoopbackHttpServer::closedPort());
    typeInto(&page, "lineEditUrl", "127.0.0.1");
    typeInto(&page, "lineEditPort", port);
    typeInto(&page, "lineEditHistoryApi", "http://127.0.0.1:7000");
    QTest::mouseClick(page.findChild<QPushButton*>("pushButtonConnect"), Qt::LeftButton);

    QCOMPARE(settings.base_url, QString("127.0.0.1"));
    QCOMPARE(settings.history().url("/v2"), QString("http://127.0.0.1:7000/v2"));
    QCOMPARE(settings.url_port, port);
    // Reads the file through a separate QSettings object. The path is built from the current
    // directory, which is the case's own scratch folder.
    QSettings saved(QDir::currentPath() + "/data/config.ini", QSettings::IniFormat);
    QCOMPARE(saved.value("Network/url").toString(), QString("127.0.0.1"));
    QCOMPARE(saved.value("Network/port").toString(), port);
    QCOMPARE(saved.value("Common/skip-signature").toString(), QString("true"));
    QCOMPARE(saved.value("Network/history_api").toString(), QString("http://127.0.0.1:7000"));
}

// JSON is shown whatever the HTTP status is; a body that is not JSON, or no body, clears the
// output.
void PagesTest::settingsShowsReplyOrEmpties_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("shown");
    QTest::newRow("get_info") << 200 << QByteArray(R"({"head_block_num":7})") << "{\n    \"head_block_num\": 7\n}\n";
    QTest::newRow("node error") << 500 << QByteArray(R"({"code":500})") << "{\n    \"code\": 500\n}\n";
    QTest::newRow("not json empties") << 200 << QByteArray("<html></html>") << "";
    QTest::newRow("empty empties") << 200 << QByteArray() << "";
}

void PagesTest::settingsShowsReplyOrEmpties()
{
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(QString, shown);
    LoopbackHttpServer server;
    server.answer(status, reply);
    SettingsFrame page(settings);
    auto* output = page.findChild<QPlainTextEdit*>("textEditOutput");
    // A known text in the output tells "emptied by the reply" from "never touched", which an empty
    // field at the start could not.
    output->setPlainText("previous reply");
    typeInto(&page, "lineEditUrl", "127.0.0.1");
    typeInto(&page, "lineEditPort", QString::number(server.port()));
    QTest::mouseClick(page.findChild<QPushButton*>("pushButtonConnect"), Qt::LeftButton);
    // The click only sends the request; the reply is handled in the event loop, so the old text
    // has to be there still.
    QCOMPARE(output->toPlainText(), QString("previous reply"));
    QTRY_VERIFY_WITH_TIMEOUT(output->toPlainText() != "previous reply", 5000);
    QCOMPARE(output->toPlainText(), shown);
    QCOMPARE(server.requests().first().path, QByteArray("/v1/chain/get_info"));
}

// Values just outside 1 to 65535 at both ends, plus text that is no number. "00000" shows that
// zero is refused by value and not by spelling, and "123456" that a sixth digit is neither cut off
// nor ignored.
void PagesTest::settingsPortOutOfRangeRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("zero") << "0";
    QTest::newRow("zeros") << "00000";
    QTest::newRow("65536") << "65536";
    QTest::newRow("99999") << "99999";
    QTest::newRow("six digits") << "123456";
    QTest::newRow("letters") << "80ab";
}

// Refused before anything is saved or sent: the box and the status line
// say what a port is.
void PagesTest::settingsPortOutOfRangeRefused()
{
    QFETCH(QString, typed);
    LoopbackHttpServer server;
    SettingsFrame page(settings);
    typeInto(&page, "lineEditUrl", "127.0.0.1");
    typeInto(&page, "lineEditPort", typed);

    QList<SeenBox> seen;
    ModalScript script;
    // Queued before the click, because a modal box runs its own event loop and can keep
    // mouseClick() from returning until something answers it.
    script.then(answerBox(&seen));
    QTest::mouseClick(page.findChild<QPushButton*>("pushButtonConnect"), Qt::LeftButton);
    QTRY_VERIFY(script.finished());

    const QString told = QString("\"%1\" is no port: a port is a whole number from 1 to 65535 (80 for http, 443 for "
                                 "https).")
                             .arg(typed);
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].text, told);
    auto* status = page.findChild<QLabel*>("statusLine");
    QCOMPARE(status->text(), told);
    QVERIFY(status->styleSheet().contains("rgb(255, 90, 90)"));
    QCOMPARE(settings.url_port, QString());
    // A relative path, looked up in the case's scratch folder. With the empty url_port above it
    // shows that neither the settings in memory nor the file were touched.
    QVERIFY(!QFile::exists("data/config.ini"));
    // Leaves time for a request to arrive before none is expected; without the pause the count
    // would be 0 even if one had been sent.
    QTest::qWait(200);
    QCOMPARE(server.requests().size(), 0);
}

// A key cut short in a narrow summary shows whole on hover and in Copy; a
// cell that fits gets no tooltip.
void PagesTest::summaryCellsShownWhole()
{
    const QString key = "EOS6MRyAjQq8ud7hVNYcfnVPJqcVpscN5So8BhtHuGYqET5GDW5CV (weight 1)";
    AccountSummary summary;
    summary.name = "alice";
    summary.permissions.append(PermissionSummary {"owner", QString(), 1, {key}, {}, {}});
    QTreeWidget tree;
    tree.setColumnCount(2);
    offerWholeCells(&tree);
    showAccountSummary(&tree, summary);
    tree.resize(300, 300);
    tree.show();
    // The cell rectangles read below have meaning only once the tree is laid out in a window on
    // screen.
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    const QList<QTreeWidgetItem*> found = tree.findItems(key, Qt::MatchExactly | Qt::MatchRecursive, 1);
    QCOMPARE(found.size(), 1);
    // Goes down from the third top-level row to its first child, and from there to that child's
    // first child in column 1, where the key stands.
    const QModelIndex keyIndex = tree.model()->index(0, 1, tree.model()->index(0, 0, tree.model()->index(2, 0)));
    QCOMPARE(keyIndex.data().toString(), key);
    const QRect keyCell = tree.visualRect(keyIndex);
    // Makes sure the key really is cut at this width; otherwise the tooltip check would say
    // nothing about cut cells.
    QVERIFY(tree.fontMetrics().horizontalAdvance(key) > keyCell.width());

    // Sent straight to the viewport, which spares the test from waiting for the hover delay. The
    // event needs the point twice: in viewport and in screen coordinates.
    QHelpEvent onKey(QEvent::ToolTip, keyCell.center(), tree.viewport()->mapToGlobal(keyCell.center()));
    QApplication::sendEvent(tree.viewport(), &onKey);
    QTRY_COMPARE(QToolTip::text(), key);

    const QRect nameCell = tree.visualRect(tree.model()->index(0, 1));
    QHelpEvent onName(QEvent::ToolTip, nameCell.center(), tree.viewport()->mapToGlobal(nameCell.center()));
    QApplication::sendEvent(tree.viewport(), &onName);
    // Polled, since a tooltip that is being hidden can stay for a moment.
    QTRY_COMPARE(QToolTip::text(), QString());

    // Cleared before each way of copying, so the key found afterwards can only come from that
    // copy.
    QApplication::clipboard()->clear();
    tree.setCurrentItem(found[0], 1);
    auto* copy = tree.findChild<QAction*>("actionCopyCell");
    QVERIFY(copy);
    QVERIFY(tree.actions().contains(copy));
    copy->trigger();
    QCOMPARE(QApplication::clipboard()->text(), key);
    // The key press goes to the shortcut only while the tree has the focus; triggering the action
    // above did not need it.
    tree.setFocus();
    QApplication::clipboard()->clear();
    QTest::keySequence(&tree, QKeySequence::Copy);
    QCOMPARE(QApplication::clipboard()->text(), key);
}

void PagesTest::fieldsKeepWhatIsTyped_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("pasted");
    // Fields that take an account or permission name. EOSIO names use a to z, 1 to 5 and dots, and
    // have at most 13 characters, so each text below breaks a rule that an input filter might
    // enforce by dropping characters.
    const QList<QPair<QString, QString>> nameFields = {{"push", "lineEditContractAccount"},
        {"push", "lineEditPermission"}, {"create", "lineEditCreatorName"}, {"create", "lineEditNewName"}};
    for (const auto& [page, field] : nameFields) {
        const QByteArray row = (page + " " + field).toUtf8();
        QTest::addRow("%s upper case typed", row.data()) << page << field << "Alice1" << false;
        QTest::addRow("%s digits, dash and underscore typed", row.data()) << page << field << "ab6c0d-x.y_Z9" << false;
        QTest::addRow("%s upper case pasted", row.data()) << page << field << "Alice1" << true;
        QTest::addRow("%s 14 characters typed", row.data()) << page << field << "abcdefghijklmn" << false;
    }
    // A scope may be a symbol code or a number as well as a name.
    QTest::newRow("table scope symbol code typed") << "table"
                                                   << "lineEditScope"
                                                   << "SYS" << false;
    QTest::newRow("table scope pasted") << "table"
                                        << "lineEditScope"
                                        << "Alice1" << true;
    QTest::newRow("settings port letters typed") << "settings"
                                                 << "lineEditPort"
                                                 << "80ab" << false;
    QTest::newRow("settings port six digits pasted") << "settings"
                                                     << "lineEditPort"
                                                     << "123456" << true;
}

// Every character typed or pasted stays in the field: the page says what is
// wrong with it when it is used, and sends nothing then.
void PagesTest::fieldsKeepWhatIsTyped()
{
    QFETCH(QString, page);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(bool, pasted);
    // Declared before the page, which keeps a pointer to it, so that it is destroyed after the
    // page.
    OutputFrame output;
    std::unique_ptr<QWidget> shown;
    if (page == "push")
        shown = std::make_unique<PushFrame>(settings, *wallets, &output);
    else if (page == "create")
        shown = std::make_unique<CreateAccountFrame>(settings, *wallets, &output);
    else if (page == "table")
        shown = std::make_unique<TableFrame>(settings);
    else
        shown = std::make_unique<SettingsFrame>(settings);
    auto* edit = shown->findChild<QLineEdit*>(field);
    QVERIFY(edit);
    edit->clear();
    // Typing sends one key at a time, pasting inserts the whole text at once. A validator or
    // length limit on the field could let one through and spoil the other, so both are tried.
    if (pasted) {
        QApplication::clipboard()->setText(text);
        edit->paste();
    } else {
        QTest::keyClicks(edit, text);
    }
    QCOMPARE(edit->text(), text);
}

void PagesTest::jsonTextCutsOnlyWhatIsTooLong_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("shown");
    // With four spaces of indentation and two quotes the line comes to maxLineLength - 9
    // characters, so it stays whole.
    const QString longest(maxLineLength - 15, 'x');
    QTest::newRow("ordinary") << QByteArray(R"({"a":[1,"b"]})")
                              << "{\n    \"a\": [\n        1,\n        \"b\"\n    ]\n}\n";
    QTest::newRow("longest line kept") << QByteArray("[\"" + longest.toUtf8() + "\"]")
                                       << "[\n    \"" + longest + "\"\n]\n";
    // The line has maxLineLength + 6 characters: 4 spaces, 2 quotes and the letters. Cut at
    // maxLineLength it keeps the indentation, the opening quote and maxLineLength - 5 letters; 5
    // letters and the closing quote are left, hence "6 more".
    const QString tooLong(maxLineLength, 'y');
    QTest::newRow("long line cut") << QByteArray("[\"" + tooLong.toUtf8() + "\"]")
                                   << "[\n" + QString(4, ' ') + "\"" + QString(maxLineLength - 5, 'y') +
            " \u2026 [6 more characters]\n]\n";
}

void PagesTest::jsonTextCutsOnlyWhatIsTooLong()
{
    QFETCH(QByteArray, json);
    QTEST(jsonText(QJsonDocument::fromJson(json)), "shown");
}

// Many short lines exceed the limit for the whole text, though no single line is too long. The cut
// then has to fall at a line end, so that no entry is shown in half.
void PagesTest::longReplyCutPastTheLimit()
{
    QJsonArray many;
    for (int i = 0; i < 300000; ++i)
        many.append(QString("key%1").arg(i, 10, 10, QChar('0')));
    const QString full = QString::fromUtf8(QJsonDocument(many).toJson());
    const QString shown = jsonText(QJsonDocument(many));
    QVERIFY(full.size() > maxTextLength);
    // The cut comes at the first line end past the limit; 100 characters leave room for one such
    // line and the closing mark.
    QVERIFY(shown.size() >= maxTextLength && shown.size() < maxTextLength + 100);
    // The mark contains no line break, so the text up to the last one is what was kept of the full
    // version.
    const QString kept = shown.left(shown.lastIndexOf('\n') + 1);
    QVERIFY(full.startsWith(kept));
    QCOMPARE(shown.mid(kept.size()), QString(" \u2026 [%1 more characters]").arg(full.size() - kept.size()));
}

// The same cut through a page: one line of 10 MB has to end up as a short text, since a plain text
// widget is slow with very long lines.
void PagesTest::hugeReplyShownCut()
{
    LoopbackHttpServer server;
    const QString memo(10 * 1024 * 1024, 'z');
    server.answer(200, "{\"memo\":\"" + memo.toUtf8() + "\"}");
    SettingsFrame page(settings);
    typeInto(&page, "lineEditUrl", "127.0.0.1");
    typeInto(&page, "lineEditPort", QString::number(server.port()));
    QTest::mouseClick(page.findChild<QPushButton*>("pushButtonConnect"), Qt::LeftButton);
    auto* output = page.findChild<QPlainTextEdit*>("textEditOutput");
    QTRY_VERIFY_WITH_TIMEOUT(!output->toPlainText().isEmpty(), 20000);
    QVERIFY(output->toPlainText().size() < 3 * maxLineLength);
    // Around the memo the line has 14 characters: 4 spaces, "memo" in quotes, a colon, a space and
    // the two quotes of the value. Whatever lies beyond maxLineLength is counted as cut.
    QVERIFY(
        output->toPlainText().contains(QString(" \u2026 [%1 more characters]").arg(memo.size() + 14 - maxLineLength)));
}

// Creates the QApplication that widgets, clipboard and tooltips need. The .moc file is included
// because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(PagesTest)
#include "tst_pages.moc"
