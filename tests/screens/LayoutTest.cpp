/*
 * Opens the window once against a started node, runs a push and queries through it, then measures
 * the filled pages. nothingClipped runs once per window size and tab: it brings the tab to the
 * front, collects a message for each box, label or button that is too small, and fails with the
 * whole list. pageShotsWritten saves the pages as pictures and checks their number, one name and
 * their size. Both tests share the window prepared by initTestCase, so neither may rely on the
 * size or tab the other left behind.
 */
#include "support/JobFixture.h"
#include "support/PageShots.h"
#include "support/RealPush.h"
#include "ui/JsonView.h"
#include "ui/MainWindow.h"
#include "ui/OutputFrame.h"

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
// False as soon as the widget or one of its ancestors is hidden, so parts of a tab that is not in
// front are not judged.
bool shown(const QWidget* widget, const QWidget* page)
{
    return widget->isVisibleTo(page) && widget->isVisible();
}

// Why the widget is clipped by its parent, or empty when it is not.
QString clipped(const QWidget* widget)
{
    // Both rectangles are in the parent's coordinates and compare directly. The widget must have a
    // parent, which holds for everything found below a page.
    const QRect inParent = widget->geometry();
    if (!widget->parentWidget()->rect().contains(inParent))
        return QStringLiteral("%1 (%2) sticks out of its parent")
            .arg(widget->objectName(), widget->metaObject()->className());
    // A label that wraps needs the height of its text at its width.
    const auto* label = qobject_cast<const QLabel*>(widget);
    if (label && label->wordWrap()) {
        if (label->height() < label->heightForWidth(label->width()))
            return QStringLiteral("%1 (QLabel) is %2 high, its text needs %3")
                .arg(widget->objectName())
                .arg(label->height())
                .arg(label->heightForWidth(label->width()));
        return {};
    }
    // The width must reach the full size hint, while the height need only reach the minimum hint.
    const QSize needed = widget->sizeHint();
    if (widget->width() < needed.width() || widget->height() < widget->minimumSizeHint().height())
        return QStringLiteral("%1 (%2) is %3x%4, needs %5x%6")
            .arg(widget->objectName(), widget->metaObject()->className())
            .arg(widget->width())
            .arg(widget->height())
            .arg(needed.width())
            .arg(widget->minimumSizeHint().height());
    return {};
}
} // namespace

// The window at a laptop's size and a desktop's, after a real push: every
// request and reply box on a page shows at least six lines, and no label or
// button is cut off.
class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void nothingClipped_data();
    void nothingClipped();
    void pageShotsWritten();

private:
    std::unique_ptr<JobFixture> fixture;
};

void LayoutTest::initTestCase()
{
    // The order matters: the node must run before the window opens, and the push needs an exposed
    // window. A failure here makes QtTest skip the tests, so they can use the fixture unchecked.
    fixture = std::make_unique<JobFixture>();
    QVERIFY2(fixture->startNode(), qPrintable(fixture->error()));
    fixture->openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(fixture->window()));
    QString error;
    QVERIFY2(realPush(fixture->window(), &error), qPrintable(error));
    QVERIFY2(realQueries(fixture->window(), &error), qPrintable(error));
}

void LayoutTest::cleanupTestCase()
{
    fixture.reset();
}

void LayoutTest::nothingClipped_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("tab");
    for (QSize size : {QSize(954, 740), QSize(1600, 1000)}) {
        // Names are looked up by tab index, so pageShotNames needs an entry for each tab, in tab
        // order.
        for (int tab = 0; tab < MainWindow::tabCount; ++tab)
            QTest::addRow("%s %dx%d", qPrintable(pageShotNames[tab]), size.width(), size.height()) << size << tab;
    }
}

void LayoutTest::nothingClipped()
{
    QFETCH(QSize, size);
    QFETCH(int, tab);
    MainWindow* window = fixture->window();
    window->resize(size);
    window->findChild<QTabWidget*>("tabWidget")->setCurrentIndex(tab);
    // Lets the event loop deliver the resize and lay out the page. The size is then compared
    // because a window may refuse to shrink below its minimum, and the measurements would belong
    // to another size.
    QTest::qWait(50);
    QCOMPARE(window->size(), size);
    QWidget* page = window->page(tab);

    QStringList faults;
    for (const JsonView* box : page->findChildren<JsonView*>()) {
        // Whole lines only: a viewport 101 high with a line spacing of 17 counts as 5.
        const int lines = box->viewport()->height() / box->fontMetrics().lineSpacing();
        if (shown(box, page) && lines < JsonView::minimumLines)
            faults << QStringLiteral("%1 shows %2 lines").arg(box->objectName()).arg(lines);
    }
    QList<QWidget*> texts;
    for (QLabel* label : page->findChildren<QLabel*>())
        texts << label;
    // A tab bar too narrow for its tabs shows its scroll buttons.
    for (QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
        if (qobject_cast<QTabBar*>(button->parentWidget()) && shown(button, page))
            faults << QStringLiteral("the tabs of %1 do not fit")
                          .arg(button->parentWidget()->parentWidget()->objectName());
        else
            texts << button;
    }
    // Visibility is tested first because a hidden widget may never have been laid out, and its
    // geometry would mean nothing.
    for (const QWidget* widget : texts) {
        if (shown(widget, page) && !clipped(widget).isEmpty())
            faults << clipped(widget);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
}

// The core of scripts/screenshot: a picture of each page at each size.
void LayoutTest::pageShotsWritten()
{
    QTemporaryDir folder;
    const QSize size(954, 740);
    const QStringList files = writePageShots(fixture->window(), size, folder.path());
    // Guards the fixed indexes below, and stops the test if a page was not written.
    QCOMPARE(files.size(), pageShotNames.size());
    QCOMPARE(QFileInfo(files[2]).fileName(), QString("push-954x740.png"));
    for (const QString& file : files)
        QCOMPARE(QImage(file).size(), size);
    // Two different tabs must give different pictures, which fails if the same page was drawn each
    // time.
    QVERIFY(QImage(files[0]) != QImage(files[2]));
}

QTEST_MAIN(LayoutTest)
#include "LayoutTest.moc"
