/*
 * Checks that rows cut out of a JSON reply by byte position equal what Qt's parser gives for the
 * same reply. rowSpans finds the rows or returns an empty optional, and fromSpans pairs the spans
 * with the reply they were taken from. Rows built from a QJsonArray must read back unchanged too,
 * and appended rows must keep their order and their place in memory.
 */
#include "Jobs/TableRowList.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

// The rows of a table held as their text: found in the reply's bytes
// without a parse, read back as Qt reads the whole reply, and shared when
// added to other rows.
class TableRowListTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs a slot once for each row of the slot with the same name plus _data, so the two
    // names must change together.
    void spansReadAsQtReadsTheRows_data();
    void spansReadAsQtReadsTheRows();
    void noSpansWhereOnlyAParserCouldTell_data();
    void noSpansWhereOnlyAParserCouldTell();
    void writtenRowsReadBack();
    void appendSharesRowsFromAnIndex();
};

void TableRowListTest::spansReadAsQtReadsTheRows_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("compact") << QByteArray(R"({"rows":[{"id":1,"a":"x"},{"id":2,"a":"y"}],"more":false})");
    QTest::newRow("indented, rows last") << QByteArray(
        "{\n  \"more\" : true ,\n  \"rows\" : [\n    { \"id\" : 1 } ,\n    [ 1, [2] ]\n  ]\n}\n");
    // Brackets, commas and escaped quotes inside strings must not count: there are three rows
    // here.
    QTest::newRow("brackets and quotes inside strings")
        << QByteArray(R"({"rows":[{"m":"a]}\"[{,"},"\\",{"n":"\"rows\":[1]"}]})");
    QTest::newRow("every kind of value") << QByteArray(
        R"({"next_key":"5","rows":[1,-2.5e3,true,false,null,"s",{},[]],"more":true})");
    QTest::newRow("a number past a double's digits") << QByteArray(R"({"rows":[[1111111111111111111],{"b":null}]})");
    QTest::newRow("no rows") << QByteArray(R"({"rows":[],"more":false})");
    // Taking the first "rows" met would give three rows; the outer object has one.
    QTest::newRow("a member before holds rows of its own") << QByteArray(R"({"x":{"rows":[9,9,9]},"rows":[{"id":1}]})");
}

void TableRowListTest::spansReadAsQtReadsTheRows()
{
    QFETCH(QByteArray, reply);
    const QJsonArray parsed = QJsonDocument::fromJson(reply).object().value("rows").toArray();
    // An empty rows array still gives an optional that holds a value, with no spans in it.
    const std::optional<QVector<RowSpan>> spans = rowSpans(reply);
    QVERIFY(spans);
    const TableRowList rows = TableRowList::fromSpans(reply, *spans);
    QCOMPARE(rows.size(), parsed.size());
    for (int i = 0; i < parsed.size(); ++i)
        QCOMPARE(rows.at(i), parsed.at(i));
}

void TableRowListTest::noSpansWhereOnlyAParserCouldTell_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("rows named twice") << QByteArray(R"({"rows":[1],"rows":[2]})");
    QTest::newRow("rows named with an escape") << QByteArray(R"({"r\u006fws":[1]})");
    QTest::newRow("not an object") << QByteArray(R"([{"rows":[1]}])");
    QTest::newRow("cut short") << QByteArray(R"({"rows":[{"id":"1)");
    QTest::newRow("no rows member") << QByteArray(R"({"more":false})");
}

void TableRowListTest::noSpansWhereOnlyAParserCouldTell()
{
    QFETCH(QByteArray, reply);
    QVERIFY(!rowSpans(reply));
}

void TableRowListTest::writtenRowsReadBack()
{
    // Integers past 2^53, as a node may write them, read back as the same
    // integers, not as the nearest doubles.
    const QJsonArray rows {QJsonObject {{"id", 1}, {"memo", "a\"b"}}, 7, "text", QJsonArray {1, 2},
        QJsonDocument::fromJson("[{\"big\":1111111111111111111},-9223372036854775808,1.5e300]").array()};
    const TableRowList list = TableRowList::fromArray(rows);
    QCOMPARE(list.size(), rows.size());
    for (int i = 0; i < rows.size(); ++i)
        QCOMPARE(list.at(i), rows.at(i));
    QCOMPARE(list.textAt(1), QByteArray("7"));
    // Values are kept, not their spelling: 1.5e300 went in and 1.5e+300 is written.
    QCOMPARE(list.textAt(4), QByteArray(R"([{"big":1111111111111111111},-9223372036854775808,1.5e+300])"));
    QVERIFY(list.at(5).isUndefined());
    QVERIFY(list.at(-1).isUndefined());
}

void TableRowListTest::appendSharesRowsFromAnIndex()
{
    TableRowList held = TableRowList::fromArray({1, 2, 3});
    const QByteArray page = R"({"rows":[3,4,5]})";
    // Of 3, 4, 5 the rows from index 1 are added. Further down, {7} from index 1 adds nothing, so
    // the size is 3 + 2 + 1 + 0 = 6.
    held.append(TableRowList::fromSpans(page, *rowSpans(page)), 1);
    held.append(TableRowList::fromArray({6}), 0);
    held.append(TableRowList::fromArray({7}), 1);
    QCOMPARE(held.size(), 6);
    QList<int> values;
    for (const QJsonValue& row : held)
        values << row.toInt();
    QCOMPARE(values, QList<int>({1, 2, 3, 4, 5, 6}));
    // Row 3 is the 4 at byte 11 of page. Equal addresses show that the row still lies in page's
    // buffer; a copy made on the way would fail here.
    QVERIFY(held.textAt(3).constData() == page.constData() + 11);
}

QTEST_GUILESS_MAIN(TableRowListTest)
#include "TableRowListTest.moc"
