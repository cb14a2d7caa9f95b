/*
 * Checks how table rows turn into columns, how a request turns into a body, how scopes and key
 * bounds are read, and how the query behaves over HTTP. The parsing cases call plain functions
 * with rows from their _data slots. The run cases start the simulated node, or a loopback server
 * with canned answers, attach listeners to the query and then start it. They wait on its finished
 * signal and compare the rows held, the requests sent and the result. The paging cases rest on the
 * node's 600 items, which have ids from 1 to 600 and twelve owners with fifty rows each.
 */
#include "Jobs/TableQuery.h"
#include "Jobs/TableKeys.h"
#include "support/DevNode.h"
#include "support/JobSpies.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScratchWorkingDir.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// The Get Table query without any widget: the columns of its rows, and its
// run against the simulated node. Each case runs in a fresh working folder.
class TableQueryTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds these slots by name: initTestCase runs once before the cases, init and cleanup
    // run around each data row of a case, and a slot ending in _data fills the table for the slot
    // of the same name without that ending.
    void initTestCase();
    void init();
    void cleanup();

    void tableColumns_data();
    void tableColumns();
    void tableQueryReadsRows_data();
    void tableQueryReadsRows();
    void tableQueryRestartedDropsOlderReply();
    void requestBodyHoldsOptionsSet_data();
    void requestBodyHoldsOptionsSet();
    void scopeReadAsTheNodeReadsIt_data();
    void scopeReadAsTheNodeReadsIt();
    void boundsReadByKeyType_data();
    void boundsReadByKeyType();
    void allRowsPagesByNextKey_data();
    void allRowsPagesByNextKey();
    void allRowsStopsWhereNodeRepeatsPage();
    void allRowsHoldsRowsOfSharedKeyOnce();
    void allRowsCancelledKeepsPagesRead();
    void allRowsStopsAtMostRows();

private:
    // Members are destroyed in reverse order, so with the folder declared first the node goes
    // before it, the same order cleanup() keeps.
    std::unique_ptr<ScratchWorkingDir> folder;
    std::unique_ptr<DevNode> node;
};

void TableQueryTest::initTestCase()
{
    // The spies store a JobResult as a QVariant, and reading it back with value<JobResult>() needs
    // the type registered before a spy records one.
    qRegisterMetaType<JobResult>();
}

void TableQueryTest::init()
{
    // The folder comes first, so the node object is created while the fresh working folder is
    // already in place.
    folder = std::make_unique<ScratchWorkingDir>();
    // This only creates the node object. A case that talks to it calls startNode() itself, so the
    // parsing cases do without a running node.
    node = std::make_unique<DevNode>();
}

void TableQueryTest::cleanup()
{
    // The node goes before the folder, the reverse of init(), so the folder outlasts it.
    node.reset();
    folder.reset();
}

namespace {

// Fills in the four fields each request here needs and leaves the bounds, index, key type,
// direction and row limit at the defaults of TableRequest. Cases that need other values set them
// on the result.
TableRequest tableRequest(const QString& code, const QString& scope, const QString& table, int limit)
{
    TableRequest request;
    request.code = code;
    request.scope = scope;
    request.table = table;
    request.limit = limit;
    return request;
}

// For start() the limit is the size of the one page asked for; for startAll() it is the size of
// each page, not of the whole run.
TableRequest itemsRequest(int limit)
{
    return tableRequest("devtables", "devtables", "items", limit);
}

// The ids of the rows held, in order.
QList<int> ids(const TableReply& reply)
{
    // An id that is missing or not a number reads as 0, so several such rows would collapse into
    // one in the tests that count distinct ids.
    QList<int> found;
    for (const QJsonValue& row : reply.rows.rows)
        found << row.toObject().value("id").toInt();
    return found;
}

// All rows of devtables' items by owner (the name index, fifty rows a key),
// in pages of the size given.
struct AllByOwner {
    // The order of these members matters: the spies take the address of query, so it must exist
    // first, and they are connected before the constructor body starts the run, so the first
    // request is counted too.
    TableQuery query;
    TableReply last;
    QSignalSpy requests {&query, &NodeJob::requestSent};
    QSignalSpy finished {&query, &NodeJob::finished};

    AllByOwner(const NodeAddress& node, int pageSize)
    {
        // Each page's reply replaces the one before. Since a reply carries all rows held so far,
        // last ends up with the rows of the whole run. The lambda keeps a pointer to this object,
        // which therefore has to stay where it was built.
        QObject::connect(&query, &TableQuery::rowsRead, &query, [this](const TableReply& reply) { last = reply; });
        TableRequest request = itemsRequest(pageSize);
        request.indexPosition = 2;
        request.keyType = "name";
        query.startAll(node, request);
    }
};
} // namespace

// A row brings new columns only where its keys differ from the row before's,
// however few or many of them differ.
void TableQueryTest::tableColumns_data()
{
    QTest::addColumn<QByteArray>("rows");
    QTest::addColumn<QStringList>("columns");
    // The second row writes its keys the other way round, but QJsonObject keeps keys sorted, so
    // both rows have the same key list.
    QTest::newRow("same keys in every row")
        << QByteArray(R"([{"a": 1, "b": 2}, {"b": 3, "a": 4}])") << QStringList {"a", "b"};
    // Both rows have two keys, so comparing key counts alone would miss "c".
    QTest::newRow("as many keys, one other")
        << QByteArray(R"([{"a": 1, "b": 2}, {"a": 1, "c": 2}])") << QStringList {"a", "b", "c"};
    // Columns stand in the order they are first met: "b" from the first row, then "a" and "c" from
    // the second, with no sorting over the whole list.
    QTest::newRow("fewer keys, then more")
        << QByteArray(R"([{"b": 1}, {"a": 1, "b": 2, "c": 3}])") << QStringList {"b", "a", "c"};
    // A value that is not an object gets the column "(row)". The third row differs from the one
    // before it, yet adds no second "a".
    QTest::newRow("not an object among objects")
        << QByteArray(R"([{"a": 1}, "x", {"a": 2}])") << QStringList {"a", "(row)"};
    // A real key named "(row)" shares the column made for plain values. The raw string needs its
    // own delimiter because the text contains a closing parenthesis followed by a quote, which
    // would end a plain one.
    QTest::newRow("an object keyed (row)")
        << QByteArray(R"json(["x", {"(row)": 1, "d": 2}])json") << QStringList {"(row)", "d"};
    QTest::newRow("empty object first") << QByteArray(R"([{}, {"a": 1}])") << QStringList {"a"};
}

void TableQueryTest::tableColumns()
{
    QFETCH(QByteArray, rows);
    QFETCH(QStringList, columns);
    QCOMPARE(tableRows(QJsonDocument::fromJson(rows).array()).columns, columns);
}

void TableQueryTest::tableQueryReadsRows_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("reasonPart");
    QTest::newRow("token balances") << "accounts" << true << "";
    // The refusal's exact wording is the node's own, so only the prefix put before it is compared.
    QTest::newRow("no such table") << "nosuchtable" << false << "The node refused: ";
}

// Against the simulated node: the request and reply are reported in
// section 0, then the rows, then the job's end.
void TableQueryTest::tableQueryReadsRows()
{
    QFETCH(QString, table);
    QFETCH(bool, ok);
    QFETCH(QString, reasonPart);
    QVERIFY(startNode(*node));
    TableQuery query;
    QStringList events;
    QList<TableReply> read;
    connect(&query, &NodeJob::requestSent, this, [&](int section, const QString& title, const QByteArray&) {
        events << QString("request %1 %2").arg(section).arg(title);
    });
    connect(&query, &NodeJob::replyReceived, this,
        [&](int section, const QByteArray&) { events << QString("reply %1").arg(section); });
    connect(&query, &TableQuery::rowsRead, this, [&](const TableReply& reply) {
        events << "rows";
        read << reply;
    });
    // The spy is attached before the start, and wait() counts only signals that arrive while it
    // waits. The case therefore relies on the job finishing from the event loop, after start() has
    // returned.
    QSignalSpy finished(&query, &NodeJob::finished);
    query.start(loopback(node->port()), tableRequest("eosio.token", "eosio", table, 5));
    QVERIFY(finished.wait(10000));

    // The same three events are expected for a refused query: rowsRead is emitted then too, with
    // ok false in its reply, so a listener hears of the failure there as well as from finished.
    QCOMPARE(events, QStringList({"request 0 get_table_rows", "reply 0", "rows"}));
    const JobResult result = finished.first().at(0).value<JobResult>();
    QCOMPARE(result.ok, ok);
    QCOMPARE(read.first().ok, ok);
    if (!ok) {
        QCOMPARE(result.stage, QString("get_table_rows"));
        QVERIFY2(result.reason.startsWith(reasonPart), qPrintable(result.reason));
        return;
    }
    QCOMPARE(read.first().rows.columns, QStringList({"balance"}));
    QVERIFY(!read.first().rows.rows.isEmpty());
    QVERIFY(rowTexts(read.first().rows.rows.first(), {"balance"}).first().endsWith(" SYS"));
    // The reply also keeps the body as JSON text, next to the parsed rows.
    QVERIFY(QJsonDocument::fromJson(read.first().body).object().value("rows").isArray());
}

// A query started again as the first reply comes drops that reply: only the
// second one's rows are read and only it finishes.
void TableQueryTest::tableQueryRestartedDropsOlderReply()
{
    LoopbackHttpServer server;
    server.answer(200, R"({"rows": [{"first": 1}], "more": false})");
    TableQuery query;
    QList<TableReply> read;
    connect(&query, &TableQuery::rowsRead, this, [&](const TableReply& reply) { read << reply; });
    QSignalSpy finished(&query, &NodeJob::finished);
    bool restarted = false;
    connect(&query, &NodeJob::replyReceived, this, [&](int, const QByteArray&) {
        // The second run's reply comes through this same lambda. Without the flag, set before the
        // restart, each reply would start another query and the run would not end.
        if (restarted)
            return;
        restarted = true;
        // The canned answer is changed before the restart, so the column name tells which of the
        // two replies was read.
        server.answer(200, R"({"rows": [{"second": 2}], "more": false})");
        // This restarts the query from inside replyReceived, which comes before rowsRead, so the
        // first reply has arrived but its rows have not yet been reported.
        query.start(loopback(server.port()), tableRequest("eosio.token", "eosio", "second", 10));
    });
    query.start(loopback(server.port()), tableRequest("eosio.token", "eosio", "first", 10));
    QVERIFY(finished.wait(10000));
    // Leaves time for a late rowsRead or finished from the dropped run to show up before the
    // counts are compared.
    QTest::qWait(200);

    QCOMPARE(finished.size(), 1);
    QCOMPARE(read.size(), 1);
    QCOMPARE(read.first().rows.columns, QStringList({"second"}));
    QCOMPARE(server.requests().size(), 2);
}

// What a node takes as its defaults is not sent, so the first rows by the
// primary key are asked for in the same words as always; every option set
// is.
void TableQueryTest::requestBodyHoldsOptionsSet_data()
{
    QTest::addColumn<int>("indexPosition");
    QTest::addColumn<QString>("keyType");
    QTest::addColumn<bool>("reverse");
    QTest::addColumn<bool>("showPayer");
    QTest::addColumn<QJsonObject>("added");
    QTest::newRow("defaults") << 1 << "i64" << false << false << QJsonObject();
    // The primary index is the default, so a key type other than i64 is sent without
    // index_position.
    QTest::newRow("primary key read as names") << 1 << "name" << false << false << QJsonObject {{"key_type", "name"}};
    // For a secondary index the key type is sent even when it is i64, and the position goes out as
    // a string, "2", not as a number.
    QTest::newRow("secondary index") << 2 << "i64" << false << false
                                     << QJsonObject {{"index_position", "2"}, {"key_type", "i64"}};
    QTest::newRow("tenth index, reversed, with payers")
        << 10 << "sha256" << true << true
        << QJsonObject {{"index_position", "10"}, {"key_type", "sha256"}, {"reverse", true}, {"show_payer", true}};
}

void TableQueryTest::requestBodyHoldsOptionsSet()
{
    QFETCH(int, indexPosition);
    QFETCH(QString, keyType);
    QFETCH(bool, reverse);
    QFETCH(bool, showPayer);
    QFETCH(QJsonObject, added);
    TableRequest request = tableRequest("devtables", "devtables", "items", 25);
    request.lowerBound = "alice";
    request.upperBound = "bob";
    request.indexPosition = indexPosition;
    request.keyType = keyType;
    request.reverse = reverse;
    request.showPayer = showPayer;
    // These fields are in the body whatever the options, including the empty table_key. Comparing
    // parsed objects makes the order of the keys irrelevant.
    QJsonObject expected {{"code", "devtables"}, {"json", true}, {"limit", 25}, {"lower_bound", "alice"},
        {"scope", "devtables"}, {"table", "items"}, {"table_key", ""}, {"upper_bound", "bob"}};
    for (auto it = added.begin(); it != added.end(); ++it)
        expected.insert(it.key(), it.value());
    QCOMPARE(QJsonDocument::fromJson(TableQuery::requestBody(request)).object(), expected);
}

void TableQueryTest::scopeReadAsTheNodeReadsIt_data()
{
    QTest::addColumn<QString>("scope");
    // The enum travels as an int, which the test data table can store, compare and print without
    // further set-up.
    QTest::addColumn<int>("reading");
    const auto row = [](const char* label, const QString& scope, ScopeReading reading) {
        QTest::newRow(label) << scope << int(reading);
    };
    row("name", "eosio.token", ScopeReading::Name);
    row("empty: the name of no characters", "", ScopeReading::Name);
    // The characters 1 to 5 are also allowed in names, so this text fits both readings, and the
    // number wins.
    row("digits 1-5 are a number first", "12345", ScopeReading::Number);
    row("largest 64-bit number", "18446744073709551615", ScopeReading::Number);
    // One above 2^64 - 1. It cannot fall back to a name either: it has 20 characters where a name
    // has at most 13, and digits such as 8 and 0 are not name characters.
    row("past 64 bits and no name", "18446744073709551616", ScopeReading::Unreadable);
    // A name packs twelve characters of 5 bits each into 64 bits, which leaves 4 bits for a
    // thirteenth. With the dot as 0, 1-5 as 1 to 5 and a-j as 6 to 15, "j" is the last that fits;
    // "k" would be 16.
    row("13 characters, a-j last", "abcdefghijkla", ScopeReading::Name);
    row("13 characters, k last", "abcdefghijklk", ScopeReading::Unreadable);
    row("symbol code", "SYS", ScopeReading::SymbolCode);
    row("symbol", "4,SYS", ScopeReading::Symbol);
    row("symbol of precision 19", "19,SYS", ScopeReading::Unreadable);
    // A symbol is 64 bits with one byte for the precision, which leaves room for seven letters.
    row("symbol code of eight letters", "ABCDEFGH", ScopeReading::Unreadable);
    row("upper and lower case", "Alice", ScopeReading::Unreadable);
    row("dash", "not-a-scope", ScopeReading::Unreadable);
    // A dot has the value 0, so "eosio." would pack to the same number as "eosio" and not read
    // back as it was written.
    row("trailing dot", "eosio.", ScopeReading::Unreadable);
}

void TableQueryTest::scopeReadAsTheNodeReadsIt()
{
    QFETCH(QString, scope);
    // QTEST compares with the "reading" column of the current data row directly, so that column
    // needs no QFETCH.
    QTEST(int(readScope(scope)), "reading");
}

void TableQueryTest::boundsReadByKeyType_data()
{
    QTest::addColumn<QString>("keyType");
    QTest::addColumn<bool>("primary");
    QTest::addColumn<QString>("bound");
    QTest::addColumn<bool>("readable");
    // 64 hexadecimal digits, cut or prefixed below to get keys of the right and wrong lengths.
    const QString digest(64, 'a');
    QTest::newRow("primary: a number") << "i64" << true << "42" << true;
    QTest::newRow("primary: a name") << "i64" << true << "alice" << true;
    QTest::newRow("primary: a symbol code") << "i64" << true << "SYS" << true;
    // With 1, 5 and the dot all name characters, "1.5" passes as a name. In "1.7" the 7 is not
    // one, and the primary key does not take floats.
    QTest::newRow("primary: a name of digits and a dot") << "i64" << true << "1.5" << true;
    QTest::newRow("primary: a float") << "i64" << true << "1.7" << false;
    // For the primary index a sha256 key type is ignored, so a name passes where 64 digits would
    // otherwise be required.
    QTest::newRow("primary of sha256 is still read as i64") << "sha256" << true << "alice" << true;
    QTest::newRow("primary as names: a number") << "name" << true << "42" << true;
    QTest::newRow("primary as names: upper case") << "name" << true << "Alice" << false;
    QTest::newRow("name: a name") << "name" << false << "bob" << true;
    QTest::newRow("name: a symbol code") << "name" << false << "SYS" << false;
    QTest::newRow("i64: a name") << "i64" << false << "bob" << true;
    // This is 2^128 - 1, the largest unsigned 128-bit value; the next row is one higher and is
    // refused.
    QTest::newRow("i128: decimal at the top") << "i128" << false << "340282366920938463463374607431768211455" << true;
    QTest::newRow("i128: decimal past the top")
        << "i128" << false << "340282366920938463463374607431768211456" << false;
    QTest::newRow("i128: hexadecimal") << "i128" << false << "0xFFffffffffffffffffffffffffffffff" << true;
    // A 1 followed by 32 zeros is 2^128 in hexadecimal, again one past the top.
    QTest::newRow("i128: hexadecimal of 33 digits") << "i128" << false << "0x1" + QString(32, '0') << false;
    QTest::newRow("i128: a name") << "i128" << false << "bob" << false;
    QTest::newRow("i256: hexadecimal") << "i256" << false << "0x" + digest << true;
    // i256 wants the 0x prefix that sha256 refuses, so the same 64 digits pass for one type and
    // fail for the other.
    QTest::newRow("i256: digits without 0x") << "i256" << false << digest << false;
    QTest::newRow("sha256: 64 digits") << "sha256" << false << digest << true;
    QTest::newRow("sha256: 63 digits") << "sha256" << false << digest.left(63) << false;
    // The prefix and 62 digits make 64 characters, the right length for a digest, so this fails on
    // its content and not on its length.
    QTest::newRow("sha256: 0x") << "sha256" << false << "0x" + digest.left(62) << false;
    QTest::newRow("ripemd160: 40 digits") << "ripemd160" << false << digest.left(40) << true;
    QTest::newRow("ripemd160: 64 digits") << "ripemd160" << false << digest << false;
    QTest::newRow("float64: decimal") << "float64" << false << "-12.5" << true;
    QTest::newRow("float64: exponent") << "float64" << false << "1e-3" << true;
    // The largest double is about 1.8e308, so this would overflow to infinity.
    QTest::newRow("float64: past a double") << "float64" << false << "1e999" << false;
    QTest::newRow("float64: a name") << "float64" << false << "bob" << false;
    QTest::newRow("float128: decimal") << "float128" << false << "100" << true;
}

void TableQueryTest::boundsReadByKeyType()
{
    QFETCH(QString, keyType);
    QFETCH(bool, primary);
    QFETCH(QString, bound);
    QFETCH(bool, readable);
    const QString problem = boundProblem("lower bound", bound, keyType, primary);
    // An empty text means the bound can be read. The equality checks both directions: a readable
    // bound must give no message, and an unreadable one must give one.
    QVERIFY2(problem.isEmpty() == readable, qPrintable(problem));
    if (!readable)
        QVERIFY2(problem.startsWith(QString("The lower bound \"%1\" is not a key of type ").arg(bound)),
            qPrintable(problem));
}

void TableQueryTest::allRowsPagesByNextKey_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<int>("indexPosition");
    QTest::addColumn<QString>("keyType");
    QTest::addColumn<bool>("reverse");
    QTest::addColumn<int>("firstId");
    QTest::newRow("today, by id") << "today" << 1 << "i64" << false << 1;
    // Reversed, the run begins at the highest id, which is also the number of rows in the table.
    QTest::newRow("today, by id from the end") << "today" << 1 << "i64" << true << 600;
    QTest::newRow("today, by score") << "today" << 3 << "float64" << false << 358;
    QTest::newRow("2018, by score from the top") << "2018" << 3 << "float64" << true << 321;
}

// Page after page from each next_key, the rows held growing by a page each
// time, until the node has no more: every row once.
void TableQueryTest::allRowsPagesByNextKey()
{
    QFETCH(QString, profile);
    QFETCH(int, indexPosition);
    QFETCH(QString, keyType);
    QFETCH(bool, reverse);
    QVERIFY(startNode(*node, {"--profile", profile}));
    TableQuery query;
    QList<int> heldAfterEachPage;
    TableReply last;
    connect(&query, &TableQuery::rowsRead, this, [&](const TableReply& reply) {
        heldAfterEachPage << reply.rows.rows.size();
        last = reply;
    });
    QSignalSpy requests(&query, &NodeJob::requestSent);
    QSignalSpy finished(&query, &NodeJob::finished);
    TableRequest request = itemsRequest(250);
    request.indexPosition = indexPosition;
    request.keyType = keyType;
    request.reverse = reverse;
    query.startAll(loopback(node->port()), request);
    QVERIFY(finished.wait(20000));

    QVERIFY2(resultOf(finished).ok, qPrintable(resultOf(finished).reason));
    // Each reply carries the rows of all pages so far: 250, then 250 more, then the 100 that
    // remain of 600.
    QCOMPARE(heldAfterEachPage, QList<int>({250, 500, 600}));
    QCOMPARE(requests.size(), 3);
    // The spy keeps the signal's arguments in order (section, title, body), so at(2).at(2) is the
    // body of the third request.
    const QJsonObject third = QJsonDocument::fromJson(requests.at(2).at(2).toByteArray()).object();
    // In reverse the next key caps the range from above, so it goes into upper_bound; otherwise it
    // goes into lower_bound. An empty value here would mean starting over from the first page.
    QCOMPARE(third.value(reverse ? "upper_bound" : "lower_bound").toString().isEmpty(), false);
    const QList<int> read = ids(last);
    QTEST(read.first(), "firstId");
    // With 600 rows held in the end, 600 distinct ids rule out both a missing row and a repeated
    // one.
    QCOMPARE(QSet<int>(read.begin(), read.end()).size(), 600);
    QCOMPARE(last.rows.columns, QStringList({"id", "label", "owner", "score"}));
}

// By owner, fifty rows share each key: a page of ten ends where it began,
// and the query says so rather than asking for it again or holding the same
// rows twice.
void TableQueryTest::allRowsStopsWhereNodeRepeatsPage()
{
    QVERIFY(startNode(*node));
    AllByOwner read(loopback(node->port()), 10);
    QVERIFY(read.finished.wait(10000));

    const JobResult result = resultOf(read.finished);
    // The run ends as a failure, which keeps it apart from one the caller cancelled.
    QVERIFY(!result.ok && !result.cancelled);
    QVERIFY2(result.reason.startsWith("The node gives the page from key alice again"), qPrintable(result.reason));
    // The first request has no bound and gets alice as next key; the second starts from alice and
    // gets alice again. That is where the run stops, and the second page adds nothing to the ten
    // rows held.
    QCOMPARE(read.requests.size(), 2);
    QCOMPARE(read.last.rows.rows.size(), 10);
}

// By owner, sixty a page: each page from next_key begins again with the ten
// rows of its owner the page before ended with, and they are held once.
void TableQueryTest::allRowsHoldsRowsOfSharedKeyOnce()
{
    QVERIFY(startNode(*node));
    AllByOwner pages(loopback(node->port()), 60);
    QVERIFY(pages.finished.wait(20000));

    QVERIFY2(resultOf(pages.finished).ok, qPrintable(resultOf(pages.finished).reason));
    // Each page starts at the next owner, so twelve owners take twelve requests. The first page
    // holds 60 rows and the next ten add 50 each, for 560; the last repeats ten of its fifty and
    // adds 40, for 600.
    QCOMPARE(pages.requests.size(), 12);
    const QList<int> read = ids(pages.last);
    QCOMPARE(read.size(), 600);
    QCOMPARE(QSet<int>(read.begin(), read.end()).size(), 600);
    // Owners take turns every twelve ids, so the first owner's fiftieth row is 1 + 49 * 12 = 589,
    // at index 49. The second owner's rows 2, 14 and 26 follow; they come in both the first and
    // the second page, so a row held twice or out of order would show here.
    QCOMPARE(read.mid(49, 4), QList<int>({589, 2, 14, 26}));
}

void TableQueryTest::allRowsCancelledKeepsPagesRead()
{
    QVERIFY(startNode(*node));
    TableQuery query;
    QList<int> held;
    connect(&query, &TableQuery::rowsRead, this, [&](const TableReply& reply) {
        held << reply.rows.rows.size();
        // Cancels from inside the signal that reports the second page, before a third can be
        // added.
        if (held.size() == 2)
            query.cancel();
    });
    QSignalSpy finished(&query, &NodeJob::finished);
    query.startAll(loopback(node->port()), itemsRequest(100));
    QVERIFY(finished.wait(10000));
    // A third page or a second finished signal would have time to arrive here and break the checks
    // below.
    QTest::qWait(300);

    QCOMPARE(finished.size(), 1);
    QVERIFY(resultOf(finished).cancelled);
    QCOMPARE(held, QList<int>({100, 200}));
    // Cancelling stops the paging but does not clear the rows already read.
    QCOMPARE(query.rowsHeld(), 200);
}

// The last page asks only for the rows still wanted, and the reply's more
// is left for the page to offer as the next page.
void TableQueryTest::allRowsStopsAtMostRows()
{
    QVERIFY(startNode(*node));
    TableQuery query;
    TableReply last;
    connect(&query, &TableQuery::rowsRead, this, [&](const TableReply& reply) { last = reply; });
    QSignalSpy requests(&query, &NodeJob::requestSent);
    QSignalSpy finished(&query, &NodeJob::finished);
    TableRequest request = itemsRequest(250);
    // The cap is no multiple of the page size: after a page of 250, 50 rows are still wanted, so
    // the second request must ask for 50 and not 250.
    request.mostRows = 300;
    query.startAll(loopback(node->port()), request);
    QVERIFY(finished.wait(10000));

    QVERIFY2(resultOf(finished).ok, qPrintable(resultOf(finished).reason));
    QCOMPARE(requests.size(), 2);
    QCOMPARE(QJsonDocument::fromJson(requests.at(1).at(2).toByteArray()).object().value("limit").toInt(), 50);
    QCOMPARE(ids(last).size(), 300);
    QVERIFY(last.more);
    // The ids run from 1 without gaps, so after 300 rows the next key is 301. It is held as text,
    // the form in which a bound is sent.
    QCOMPARE(last.nextKey, QString("301"));
}

int main(int argc, char* argv[])
{
    // The spies' wait() and the network traffic need an event loop, which the application object
    // provides; without widgets, the core application is enough.
    QCoreApplication app(argc, argv);
    TableQueryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "TableQueryTest.moc"
