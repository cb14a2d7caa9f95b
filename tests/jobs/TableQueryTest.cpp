#include "Jobs/TableQuery.h"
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
    void initTestCase();
    void init();
    void cleanup();

    void tableColumns_data();
    void tableColumns();
    void tableQueryReadsRows_data();
    void tableQueryReadsRows();
    void tableQueryRestartedDropsOlderReply();

private:
    std::unique_ptr<ScratchWorkingDir> folder;
    std::unique_ptr<DevNode> node;
};

void TableQueryTest::initTestCase()
{
    qRegisterMetaType<JobResult>();
}

void TableQueryTest::init()
{
    folder = std::make_unique<ScratchWorkingDir>();
    node = std::make_unique<DevNode>();
}

void TableQueryTest::cleanup()
{
    node.reset();
    folder.reset();
}

// A row brings new columns only where its keys differ from the row before's,
// however few or many of them differ.
void TableQueryTest::tableColumns_data()
{
    QTest::addColumn<QByteArray>("rows");
    QTest::addColumn<QStringList>("columns");
    QTest::newRow("same keys in every row")
        << QByteArray(R"([{"a": 1, "b": 2}, {"b": 3, "a": 4}])") << QStringList {"a", "b"};
    QTest::newRow("as many keys, one other")
        << QByteArray(R"([{"a": 1, "b": 2}, {"a": 1, "c": 2}])") << QStringList {"a", "b", "c"};
    QTest::newRow("fewer keys, then more")
        << QByteArray(R"([{"b": 1}, {"a": 1, "b": 2, "c": 3}])") << QStringList {"b", "a", "c"};
    QTest::newRow("not an object among objects")
        << QByteArray(R"([{"a": 1}, "x", {"a": 2}])") << QStringList {"a", "(row)"};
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
    QSignalSpy finished(&query, &NodeJob::finished);
    query.start(loopback(node->port()), {"eosio.token", "eosio", table, 5});
    QVERIFY(finished.wait(10000));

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
    QVERIFY(read.first().document.object().value("rows").isArray());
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
        if (restarted)
            return;
        restarted = true;
        server.answer(200, R"({"rows": [{"second": 2}], "more": false})");
        query.start(loopback(server.port()), {"eosio.token", "eosio", "second", 10});
    });
    query.start(loopback(server.port()), {"eosio.token", "eosio", "first", 10});
    QVERIFY(finished.wait(10000));
    QTest::qWait(200);

    QCOMPARE(finished.size(), 1);
    QCOMPARE(read.size(), 1);
    QCOMPARE(read.first().rows.columns, QStringList({"second"}));
    QCOMPARE(server.requests().size(), 2);
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    TableQueryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "TableQueryTest.moc"
