#include "ui/JsonSize.h"
#include "ui/JsonText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

// The indented length read from a reply's bytes is the one counted on
// Qt's document of it, and bytes Qt does not read as JSON are refused; a
// reply too large to indent is shown and copied as it was sent.
class JsonSizeTest : public QObject {
    Q_OBJECT

private slots:
    void lengthAsCountedOnDocument_data();
    void lengthAsCountedOnDocument();
    void notJsonRefused_data();
    void notJsonRefused();
    void replyPastIndentingShownAsSent();
};

void JsonSizeTest::lengthAsCountedOnDocument_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("flat object") << QByteArray(R"({"a":1,"b":"x","c":true,"d":null})");
    QTest::newRow("nested, with empty ones") << QByteArray(R"({"a":[1,[],{},{"b":[false,-2.5]}],"c":{}})");
    QTest::newRow("spaces between tokens") << QByteArray(" [ 1 ,\n\t{ \"a\" : [ ] } ] \r\n");
    QTest::newRow("escapes and UTF-8") << QByteArray("[\"a\\\"b\\\\c\\n\",\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\"]");
    QTest::newRow("deep") << QByteArray(500, '[') + QByteArray(500, ']');
}

namespace {

// Indenting adds, for every value and every closing bracket, a line break
// and four spaces a level (counted from the document, as the box does).
qint64 indentation(const QJsonValue& value, int depth)
{
    if (!value.isArray() && !value.isObject())
        return 0;
    qint64 sum = 4 * depth + 2;
    const QJsonArray items = value.isArray() ? value.toArray() : QJsonArray();
    const QJsonObject members = value.toObject();
    for (const QJsonValue& item : items)
        sum += 4 * (depth + 1) + 2 + indentation(item, depth + 1);
    for (const QJsonValue& member : members)
        sum += 4 * (depth + 1) + 2 + indentation(member, depth + 1);
    return sum;
}

} // namespace

// The inputs are written as Qt writes compact JSON, spaces aside.
void JsonSizeTest::lengthAsCountedOnDocument()
{
    QFETCH(QByteArray, json);
    const QJsonDocument document = QJsonDocument::fromJson(json);
    QVERIFY(!document.isNull());
    const QJsonValue top = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    QCOMPARE(indentedLength(json),
        std::optional<qint64>(document.toJson(QJsonDocument::Compact).size() + indentation(top, 0)));
}

void JsonSizeTest::notJsonRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("a number alone") << QByteArray("5");
    QTest::newRow("trailing comma") << QByteArray("[1,]");
    QTest::newRow("leading zero") << QByteArray("[01]");
    QTest::newRow("number without digits") << QByteArray("[-]");
    QTest::newRow("string cut short") << QByteArray("[\"abc");
    QTest::newRow("short unicode escape") << QByteArray(R"(["\u12"])");
    QTest::newRow("overlong UTF-8") << QByteArray("[\"\xc0\x80\"]");
    QTest::newRow("UTF-8 cut short") << QByteArray("[\"\xe2\x82\"]");
    QTest::newRow("member without a colon") << QByteArray(R"({"a" 1})");
    QTest::newRow("name not a string") << QByteArray("{a:1}");
    QTest::newRow("text after the top value") << QByteArray("{} x");
    QTest::newRow("misspelt literal") << QByteArray("[tru]");
    QTest::newRow("brackets that do not match") << QByteArray("[1}");
    QTest::newRow("too deep") << QByteArray(maxJsonDepth + 1, '[') + QByteArray(maxJsonDepth + 1, ']');
}

void JsonSizeTest::notJsonRefused()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(QJsonDocument::fromJson(bytes).isNull());
    QVERIFY(!indentedLength(bytes));
}

// Read by the bytes alone: the box shows the reply's own text, cut, and
// Copy gives the bytes as they came.
void JsonSizeTest::replyPastIndentingShownAsSent()
{
    QByteArray reply = "{\"rows\":[";
    while (reply.size() < maxIndentedLength / 2)
        reply += "{\"id\":1,\"owner\":\"alice\",\"ok\":true,\"list\":[1,2,3]},";
    reply += "{}]}";
    const ReplyTexts texts = replyTexts(reply);
    QCOMPARE(texts.fullBytes.constData(), reply.constData());
    QVERIFY(texts.full.isEmpty());
    QVERIFY(texts.shown.startsWith(QString::fromUtf8(reply.left(maxLineLength))));
    QVERIFY(texts.shown.endsWith(QString(" \u2026 [%1 more characters]").arg(reply.size() - maxLineLength)));

    QVERIFY(replyTexts(reply.chopped(1)).shown.isEmpty());
}

QTEST_GUILESS_MAIN(JsonSizeTest)
#include "JsonSizeTest.moc"
