/*
 * Drives a JsonView as a user would and checks what it shows, colours and copies. Each test builds
 * its own view, hands it bytes through showJson and reads the result back: folding from block
 * visibility and layout height, colours from the formats on a line's layout, Copy from the
 * clipboard. Lines are addressed by block number in the unfolded text, so expectations for the
 * shared sample depend on its 14 lines staying as they are. Two generated replies cover size, one
 * with many rows and one with deep nesting.
 */
#include "ui/JsonView.h"
#include "ui/JsonHighlighter.h"
#include "ui/JsonText.h"

#include <QApplication>
#include <QClipboard>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>
#include <QtTest>

namespace {
const QByteArray nested = R"({"a":{"b":{"c":1,"d":2},"e":[true,null]},"f":"x"})";
// Lines of nested as shown:
//  0 {              4 "d": 2       8 null
//  1 "a": {         5 },           9 ]
//  2 "b": {         6 "e": [      10 },
//  3 "c": 1,        7 true,       11 "f": "x"   12 }   13 (empty)

QStringList visibleLines(const JsonView& view)
{
    QStringList lines;
    for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next()) {
        // A folded line stays in the document as an invisible block, so walking every block and
        // skipping those gives what the reader sees.
        if (block.isVisible())
            lines << block.text().trimmed();
    }
    return lines;
}

// The plain text layout reports its height in lines, not pixels, so the result compares directly
// with a count of visible lines.
int shownLines(const JsonView& view)
{
    return int(view.document()->documentLayout()->documentSize().height());
}

// A reply of about 10 MB: many rows, as a large table or history reply.
QByteArray largeReply()
{
    // A row with a five-digit id takes about 173 bytes in compact form, so 60000 rows pass the 10
    // million bytes that largeReplyShows requires.
    QJsonArray rows;
    for (int i = 0; i < 60000; ++i)
        rows.append(QJsonObject {{"id", i}, {"owner", "account" + QString::number(i)}, {"memo", QString(90, 'm')},
            {"balance", QString::number(i) + ".0000 SYS"}, {"ok", i % 2 == 0}});
    return QJsonDocument(QJsonObject {{"rows", rows}, {"more", true}}).toJson(QJsonDocument::Compact);
}
} // namespace

// The request and reply box: folding, colours, Copy and its height.
class JsonViewTest : public QObject {
    Q_OBJECT

private slots:
    void foldHidesInnerLines_data();
    void foldHidesInnerLines();
    void markerClickFolds();
    void newTextStartsUnfolded();
    void coloursTokens_data();
    void coloursTokens();
    void copyGivesWholeText();
    void heightFollowsContent();
    void largeReplyShows();
    void deepReplyShownCompact();
};

void JsonViewTest::foldHidesInnerLines_data()
{
    QTest::addColumn<QList<int>>("toggles");
    QTest::addColumn<QStringList>("visible");
    QTest::newRow("inner object") << QList<int> {2}
                                  << QStringList {"{", "\"a\": {", "\"b\": {", "},", "\"e\": [", "true,", "null", "]",
                                         "},", "\"f\": \"x\"", "}", ""};
    QTest::newRow("array") << QList<int> {6}
                           << QStringList {"{", "\"a\": {", "\"b\": {", "\"c\": 1,", "\"d\": 2", "},", "\"e\": [", "]",
                                  "},", "\"f\": \"x\"", "}", ""};
    QTest::newRow("outer") << QList<int> {1} << QStringList {"{", "\"a\": {", "},", "\"f\": \"x\"", "}", ""};
    QTest::newRow("whole") << QList<int> {0} << QStringList {"{", "}", ""};
    QTest::newRow("outer unfolded keeps inner folded") << QList<int> {2, 1, 1}
                                                       << QStringList {"{", "\"a\": {", "\"b\": {", "},", "\"e\": [",
                                                              "true,", "null", "]", "},", "\"f\": \"x\"", "}", ""};
    QTest::newRow("fold and unfold") << QList<int> {6, 6}
                                     << QStringList {"{", "\"a\": {", "\"b\": {", "\"c\": 1,", "\"d\": 2", "},",
                                            "\"e\": [", "true,", "null", "]", "},", "\"f\": \"x\"", "}", ""};
}

void JsonViewTest::foldHidesInnerLines()
{
    QFETCH(QList<int>, toggles);
    QFETCH(QStringList, visible);
    JsonView view;
    view.showJson(nested);
    for (int line : toggles)
        QVERIFY(view.toggleFold(line));
    QCOMPARE(visibleLines(view), visible);
    // Block visibility alone is not enough: the layout must also have dropped the hidden lines
    // from its height.
    QCOMPARE(shownLines(view), visible.size());
    QVERIFY(!view.toggleFold(3));
    QVERIFY(!view.toggleFold(99));
    // Folding hides lines without removing them, so the text still equals Qt's full indented form.
    QCOMPARE(view.toPlainText(), QString::fromUtf8(QJsonDocument::fromJson(nested).toJson()));
}

void JsonViewTest::markerClickFolds()
{
    JsonView view;
    view.resize(400, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.showJson(nested);
    // The gutter is found by position, as the child just inside the left edge that is not the
    // viewport.
    auto* gutter = view.childAt(view.contentsRect().left() + 2, view.contentsRect().top() + 2);
    QVERIFY(gutter && gutter != view.viewport());
    const int lineHeight = view.fontMetrics().lineSpacing();
    const int line1 = int(view.document()->documentMargin()) + lineHeight + lineHeight / 2;
    QTest::mouseClick(gutter, Qt::LeftButton, {}, QPoint(gutter->width() / 2, line1));
    QVERIFY(view.isFolded(1));
    QTest::mouseClick(gutter, Qt::LeftButton, {}, QPoint(gutter->width() / 2, line1));
    QVERIFY(!view.isFolded(1));
}

void JsonViewTest::newTextStartsUnfolded()
{
    JsonView view;
    view.showJson(nested);
    view.toggleFold(1);
    view.showJson(nested);
    QVERIFY(!view.isFolded(1));
    QCOMPARE(visibleLines(view).size(), 14);
}

void JsonViewTest::coloursTokens_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("token");
    QTest::addColumn<int>("kind");
    // Tokens are sought in the indented text Qt writes, not in these bytes, which is why -1.5e3 is
    // looked up as -1500.
    const QByteArray doc = R"({"key \"q\"":"va:lue","n":-1.5e3,"t":true,"z":null,"list":[]})";
    QTest::newRow("key with escaped quotes") << doc << R"("key \"q\"")" << int(JsonHighlighter::key);
    QTest::newRow("string with colon") << doc << R"("va:lue")" << int(JsonHighlighter::string);
    QTest::newRow("number") << doc << "-1500" << int(JsonHighlighter::number);
    QTest::newRow("true") << doc << "true" << int(JsonHighlighter::literal);
    QTest::newRow("null") << doc << "null" << int(JsonHighlighter::literal);
    QTest::newRow("bracket") << doc << "[" << int(JsonHighlighter::punctuation);
    QTest::newRow("colon") << doc << ":" << int(JsonHighlighter::punctuation);
}

void JsonViewTest::coloursTokens()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, token);
    QFETCH(int, kind);
    JsonView view;
    view.showJson(json);
    // Colouring runs from the event loop once the text is set.
    QCoreApplication::processEvents();
    QTextBlock block;
    // Stops at the first line containing the token, so a token must first occur there in the role
    // its row expects.
    for (block = view.document()->begin(); block.isValid() && !block.text().contains(token);)
        block = block.next();
    QVERIFY2(block.isValid(), qPrintable(token));
    const int start = int(block.text().indexOf(token));
    bool found = false;
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
        // Start and length must both match, so a colour that spills onto a neighbouring character
        // does not count.
        if (range.start == start && range.length == token.size()) {
            QCOMPARE(range.format.foreground().color(), JsonHighlighter::colour(JsonHighlighter::Kind(kind)));
            found = true;
        }
    }
    QVERIFY2(found, qPrintable(block.text()));
}

void JsonViewTest::copyGivesWholeText()
{
    JsonView view;
    // One value three times the line limit forces a cut in the box, while Copy must still give all
    // of it, even with the top object folded.
    const QString memo(3 * maxLineLength, 'm');
    const QByteArray reply = QJsonDocument(QJsonObject {{"memo", memo}}).toJson();
    view.showJson(reply);
    QVERIFY(view.toPlainText().size() < memo.size());
    auto* copy = view.findChild<QToolButton*>("copyButton");
    QVERIFY(copy);
    view.toggleFold(0);
    QTest::mouseClick(copy, Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->text(), QString::fromUtf8(reply));

    // Text set without showJson must replace what Copy gives; the reply kept from before may not
    // come back.
    view.setPlainText("an earlier reply");
    QTest::mouseClick(copy, Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->text(), QString("an earlier reply"));
}

void JsonViewTest::heightFollowsContent()
{
    JsonView view;
    const int line = view.fontMetrics().lineSpacing();
    view.showJson(R"({"a":1})");
    // This reply has only 4 lines, counting the empty last one, yet takes the height of six, the
    // least the box asks for.
    const int six = view.sizeHint().height();
    QCOMPARE(view.minimumSizeHint().height(), six);
    view.showJson(nested);
    QCOMPARE(view.sizeHint().height(), six + 8 * line);
    view.toggleFold(1);
    QCOMPARE(view.sizeHint().height(), six);
}

// The box of a 10 MB reply is set, painted, scrolled and folded, whole or
// cut (its time against Qt's parse is measured in bench/).
void JsonViewTest::largeReplyShows()
{
    const QByteArray reply = largeReply();
    QVERIFY(reply.size() > 10 * 1000 * 1000);
    JsonView view;
    view.resize(600, 500);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.showJson(reply);
    view.repaint();
    QCoreApplication::processEvents();
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() / 2);
    view.repaint();
    // Whatever line is at the top after scrolling gets toggled; it may open no bracket, so the
    // result is not checked.
    view.toggleFold(view.cursorForPosition(QPoint(10, 10)).blockNumber());
    QVERIFY(view.toPlainText().endsWith("}\n") || view.toPlainText().contains("more characters"));
}

// 600 KB nested 300 levels deep would indent to 120 million characters:
// it is shown, and copied, in its compact form.
void JsonViewTest::deepReplyShownCompact()
{
    QByteArray numbers = "0";
    for (int i = 0; i < 100000; ++i)
        numbers += ",1";
    // Each of the 100001 numbers would get its own line behind 300 * 4 = 1200 spaces. The bytes
    // are already in Qt's compact form, so the copy can be compared with them directly.
    const QByteArray reply = QByteArray(300, '[') + numbers + QByteArray(300, ']');
    JsonView view;
    view.showJson(reply);
    auto* copy = view.findChild<QToolButton*>("copyButton");
    QVERIFY(copy);
    QTest::mouseClick(copy, Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->text().toUtf8(), reply);
}

// Widgets and the clipboard need a QApplication, which this main creates.
QTEST_MAIN(JsonViewTest)
#include "JsonViewTest.moc"
