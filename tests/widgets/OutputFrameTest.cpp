/*
 * Drives an OutputFrame through its public calls and reads the result back from its child widgets,
 * looked up by object name. Section indexes passed to the panel count from 0, while the widget
 * names count from 1, so index 2 belongs to "labelTitle_3". Several tests fill the first four
 * sections, take their texts as one flat list, change the entries a call should touch and compare
 * the whole list, so a write into a neighbouring section fails too. The others cover added
 * sections, the hint line, and scrolling when the job the panel follows ends.
 */
#include "ui/OutputFrame.h"
#include "Jobs/NodeJob.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QtTest>

// The Output panel: each section index reaches its own widgets only, and a
// box shows indented JSON or nothing.
class OutputFrameTest : public QObject {
    Q_OBJECT

private slots:
    void sectionsAreIndependent_data();
    void sectionsAreIndependent();
    void nonJsonEmptiesBox_data();
    void nonJsonEmptiesBox();
    void keysInAscendingOrder();
    void indexOutOfRangeIgnored_data();
    void indexOutOfRangeIgnored();
    void clearEmptiesEverything();
    void laterStageAddsSection();
    void hintUntilFirstRequest();
    void endedJobShowsItsLastSection_data();
    void endedJobShowsItsLastSection();

private:
    // Every title and box, in section order.
    static QStringList shown(OutputFrame& panel);
    // Gives the first four sections texts that differ from each other, so mixed-up sections show:
    // index 2 gets "title 2", {"request":2} and {"response":2}.
    static void fill(OutputFrame& panel);
};

namespace {
// Which of the four sections are on show.
QList<bool> sectionsShown(OutputFrame& panel)
{
    // Asks the title's parent, which holds the section, and uses isVisibleTo because the panel
    // itself may never have been shown; isVisible would then be false for every section.
    QList<bool> shown;
    for (int n = 1; n <= 4; ++n)
        shown << panel.findChild<QLabel*>("labelTitle_" + QByteArray::number(n))->parentWidget()->isVisibleTo(&panel);
    return shown;
}
} // namespace

QStringList OutputFrameTest::shown(OutputFrame& panel)
{
    // Three entries for each section, so index i starts at 3 * i: title, request, response.
    // Lookups are not checked for null, so these four sections must exist whenever this is called,
    // even on a new or cleared panel.
    QStringList texts;
    for (int n = 1; n <= 4; ++n) {
        const QByteArray i = QByteArray::number(n);
        texts << panel.findChild<QLabel*>("labelTitle_" + i)->text()
              << panel.findChild<QPlainTextEdit*>("textEditRequest_" + i)->toPlainText()
              << panel.findChild<QPlainTextEdit*>("textEditResponse_" + i)->toPlainText();
    }
    return texts;
}

void OutputFrameTest::fill(OutputFrame& panel)
{
    for (int i = 0; i < 4; ++i) {
        // The request goes first because it also carries the title and brings up the section; a
        // response alone does not add one.
        panel.setRequestOutput(i, "title " + QString::number(i), R"({"request":)" + QByteArray::number(i) + "}");
        panel.setResponseOutput(i, R"({"response":)" + QByteArray::number(i) + "}");
    }
}

void OutputFrameTest::sectionsAreIndependent_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < 4; ++i)
        QTest::addRow("section %d", i) << i;
}

void OutputFrameTest::sectionsAreIndependent()
{
    QFETCH(int, index);
    OutputFrame panel;
    fill(panel);
    // Starting from what the panel shows now means only the changed entries have to be spelled out
    // below.
    QStringList expected = shown(panel);

    panel.setRequestOutput(index, "get_info", R"({"x":1})");
    // For index 2 these are entries 6 and 7; entry 8, the response, must stay as filled until the
    // next call.
    expected[3 * index] = "get_info";
    expected[3 * index + 1] = "{\n    \"x\": 1\n}\n";
    QCOMPARE(shown(panel), expected);

    panel.setResponseOutput(index, R"([true])");
    expected[3 * index + 2] = "[\n    true\n]\n";
    QCOMPARE(shown(panel), expected);
}

void OutputFrameTest::nonJsonEmptiesBox_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("empty (no body, failed request)") << QByteArray();
    QTest::newRow("html error page") << QByteArray("<html><body>502 Bad Gateway</body></html>");
    QTest::newRow("truncated json") << QByteArray(R"({"head_block_id": "00)");
    // Valid as a JSON value, but neither an object nor an array, so the box must be emptied as for
    // broken text.
    QTest::newRow("bare number") << QByteArray("42");
}

void OutputFrameTest::nonJsonEmptiesBox()
{
    QFETCH(QByteArray, data);
    OutputFrame panel;
    fill(panel);
    QStringList expected = shown(panel);

    // Request and response go to different sections: entries 3 * 1 and 3 * 1 + 1 are title and
    // request of index 1, and 3 * 2 + 2 is the response of index 2. The title is still set when
    // the body is not JSON.
    panel.setRequestOutput(1, "get_info", data);
    panel.setResponseOutput(2, data);
    expected[3] = "get_info";
    expected[4].clear();
    expected[8].clear();
    QCOMPARE(shown(panel), expected);
}

void OutputFrameTest::keysInAscendingOrder()
{
    OutputFrame panel;
    // Keys are sorted at both levels, "b" before "y" inside "alpha", but array elements keep their
    // order: 3 stays before 1.
    panel.setResponseOutput(0, R"({"zeta":1,"alpha":{"y":true,"b":"x"},"mid":[3,1]})");
    QCOMPARE(panel.findChild<QPlainTextEdit*>("textEditResponse_1")->toPlainText(),
        QString("{\n"
                "    \"alpha\": {\n"
                "        \"b\": \"x\",\n"
                "        \"y\": true\n"
                "    },\n"
                "    \"mid\": [\n"
                "        3,\n"
                "        1\n"
                "    ],\n"
                "    \"zeta\": 1\n"
                "}\n"));
}

void OutputFrameTest::indexOutOfRangeIgnored_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("-1") << -1;
    // Valid indexes end at maxSections - 1, so this is the first one past the end. The two
    // extremes below catch index arithmetic that overflows before the range is checked.
    QTest::newRow("past the last section") << OutputFrame::maxSections;
    QTest::newRow("most negative") << std::numeric_limits<int>::min();
    QTest::newRow("largest") << std::numeric_limits<int>::max();
}

void OutputFrameTest::indexOutOfRangeIgnored()
{
    QFETCH(int, index);
    OutputFrame panel;
    fill(panel);
    const QStringList before = shown(panel);
    panel.setRequestOutput(index, "ignored", R"({"a":1})");
    panel.setResponseOutput(index, R"({"a":1})");
    QCOMPARE(shown(panel), before);
}

void OutputFrameTest::clearEmptiesEverything()
{
    OutputFrame panel;
    fill(panel);
    // The four sections must survive this with empty texts, since shown() looks their widgets up
    // again.
    panel.clearOutput();
    for (const QString& text : shown(panel))
        QVERIFY2(text.isEmpty(), qPrintable(text));
}

void OutputFrameTest::laterStageAddsSection()
{
    OutputFrame panel;
    fill(panel);
    const QStringList before = shown(panel);
    // A response for a section that has had no request leaves the count at four.
    panel.setResponseOutput(4, R"({"early":1})");
    QCOMPARE(panel.sectionCount(), 4);

    // Asking for index 5 also creates index 4, to leave no gap: the count goes from 4 to 6, and
    // the skipped section has an empty request box.
    panel.setRequestOutput(5, "sixth", R"({"a":1})");
    panel.setResponseOutput(5, R"({"b":2})");
    QCOMPARE(panel.sectionCount(), 6);
    QCOMPARE(shown(panel), before);
    QCOMPARE(panel.findChild<QLabel*>("labelTitle_6")->text(), QString("sixth"));
    QCOMPARE(panel.findChild<QPlainTextEdit*>("textEditRequest_6")->toPlainText(), QString("{\n    \"a\": 1\n}\n"));
    QCOMPARE(panel.findChild<QPlainTextEdit*>("textEditResponse_6")->toPlainText(), QString("{\n    \"b\": 2\n}\n"));
    QCOMPARE(panel.findChild<QPlainTextEdit*>("textEditRequest_5")->toPlainText(), QString());

    // Added sections must be gone from the panel's children as soon as this returns, as no event
    // is processed before the lookup below.
    panel.clearOutput();
    QCOMPARE(panel.sectionCount(), 4);
    QVERIFY(!panel.findChild<QLabel*>("labelTitle_5"));
}

// Before any request the panel shows what will appear in it, not empty
// boxes without titles; a job's start brings the line back.
void OutputFrameTest::hintUntilFirstRequest()
{
    OutputFrame panel;
    panel.setHint("SEND shows each stage here.");
    auto* hint = panel.findChild<QLabel*>("labelHint");
    QVERIFY(hint);
    QCOMPARE(hint->text(), QString("SEND shows each stage here."));
    QVERIFY(hint->isVisibleTo(&panel));
    QCOMPARE(sectionsShown(panel), QList<bool>({false, false, false, false}));

    // Only the section asked for appears: index 0 stays hidden although it comes before index 1.
    panel.setRequestOutput(1, "get_info", "{}");
    QVERIFY(!hint->isVisibleTo(&panel));
    QCOMPARE(sectionsShown(panel), QList<bool>({false, true, false, false}));

    panel.clearOutput();
    QVERIFY(hint->isVisibleTo(&panel));
    QCOMPARE(sectionsShown(panel), QList<bool>({false, false, false, false}));
}

void OutputFrameTest::endedJobShowsItsLastSection_data()
{
    // Number of sections filled, index of the one filled last, and whether the panel is hidden
    // when the job ends.
    QTest::addColumn<int>("sections");
    QTest::addColumn<int>("last");
    QTest::addColumn<bool>("hiddenAtEnd");
    QTest::newRow("ended at the second stage") << 2 << 1 << false;
    QTest::newRow("ended at the fourth stage") << 4 << 3 << false;
    QTest::newRow("ended at a stage past the first four") << 6 << 5 << false;
    // get_account is shown below push_transaction, but asked before it.
    QTest::newRow("ended at a section above a later one") << 5 << 3 << false;
    // Another tab was open while the job ran.
    QTest::newRow("ended out of sight, then shown") << 4 << 3 << true;
}

// Each section taller than the panel, so only scrolling brings the last one
// asked into view.
void OutputFrameTest::endedJobShowsItsLastSection()
{
    QFETCH(int, sections);
    QFETCH(int, last);
    QFETCH(bool, hiddenAtEnd);
    OutputFrame panel;
    NodeJob job;
    // Must come before the signal is emitted below; the job is never started, the test ends it by
    // hand.
    panel.follow(job);
    panel.resize(400, 300);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // An array of 0 to 59 prints one element to a line, so with its brackets each box holds 62
    // lines.
    QByteArray tall = "[0";
    for (int i = 1; i < 60; ++i)
        tall += "," + QByteArray::number(i);
    tall += "]";
    // The last section is held back to the end: 5 sections with last 3 are filled as 0, 1, 2, 4,
    // 3.
    QList<int> order;
    for (int i = 0; i < sections; ++i) {
        if (i != last)
            order << i;
    }
    order << last;
    for (int i : order) {
        panel.setRequestOutput(i, "stage " + QString::number(i), tall);
        panel.setResponseOutput(i, tall);
    }
    if (hiddenAtEnd)
        panel.hide();
    // With the panel visible no events are processed after this, so the scrolling must be done
    // when the emit returns.
    emit job.finished(JobResult::success());
    if (hiddenAtEnd) {
        // A hidden panel has to remember where to scroll until it is shown; the event pass lets
        // layout work already posted finish first.
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QCoreApplication::processEvents();
    }
    auto* viewport = panel.findChild<QScrollArea*>("scrollArea")->viewport();
    auto* title = panel.findChild<QLabel*>("labelTitle_" + QString::number(last + 1));
    QCOMPARE(title->text(), "stage " + QString::number(last));
    // In viewport coordinates 0 is the upper edge of what can be seen, so the title must lie
    // wholly between 0 and the viewport's height.
    const int top = title->mapTo(viewport, QPoint(0, 0)).y();
    QVERIFY2(top >= 0 && top + title->height() <= viewport->height(), qPrintable(QString::number(top)));
    // The first stage's request box went out of view above.
    auto* first = panel.findChild<QPlainTextEdit*>("textEditRequest_1");
    // Maps the box's lower edge; at 0 or less the whole box is above the view, which a panel that
    // never scrolled would fail.
    QVERIFY(first->mapTo(viewport, QPoint(0, first->height())).y() <= 0);
}

QTEST_MAIN(OutputFrameTest)
#include "OutputFrameTest.moc"
