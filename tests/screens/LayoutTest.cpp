#include "support/DevKeys.h"
#include "support/JobFixture.h"
#include "support/PageShots.h"
#include "support/RealDeploy.h"
#include "support/RealPush.h"
#include "ui/AboutFrame.h"
#include "ui/JsonHighlighter.h"
#include "ui/JsonView.h"
#include "ui/MainWindow.h"
#include "ui/OutputFrame.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {
// False as soon as the widget or one of its ancestors is hidden, so parts of a tab that is not in
// front are not judged.
bool shown(const QWidget* widget, const QWidget* page)
{
    return widget->isVisibleTo(page) && widget->isVisible();
}

// A text that scrolls in its own area, as a long status line does, is in
// view when its area is: the area is what must fit.
const QWidget* scrolledArea(const QWidget* widget)
{
    const QWidget* viewport = widget->parentWidget();
    auto* area = viewport ? qobject_cast<const QScrollArea*>(viewport->parentWidget()) : nullptr;
    return area && area->widget() == widget ? area : widget;
}

// Why the widget is clipped by its parent, or empty when it is not.
QString clipped(const QWidget* shownWidget)
{
    const QWidget* widget = scrolledArea(shownWidget);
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

// WCAG 2 relative luminance of an sRGB colour.
double luminance(QRgb colour)
{
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) + 0.0722 * linear(qBlue(colour));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// A text as drawn: the commonest colour of the pixels in its bounds is its
// background, and the pixel that stands out most from that background is
// the core of a glyph, drawn in the text's full colour (anti-aliased edges
// only blend it with the background). Black text on #252525 gives 1.3:1.
struct Ink {
    QRgb background = 0;
    double ratio = 1;
};

Ink inkIn(const QImage& image, const QRect& bounds)
{
    const QRect area = bounds.intersected(image.rect());
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000];
    }
    Ink ink;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            ink.background = it.key();
        }
    }
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        ink.ratio = qMax(ink.ratio, contrast(it.key(), ink.background));
    return ink;
}

// One text on show: where it is drawn, in the coordinates of the image it
// is read from, and what it says, for the message.
struct Text {
    const QWidget* widget;
    QRect bounds;
    QString says;
};

// The part of rect that is on show (a scroll area's viewport clips what it
// holds), in window coordinates.
QRect inWindow(const QWidget* widget, const QRect& rect)
{
    const QRect shown = rect.intersected(widget->visibleRegion().boundingRect());
    return QRect(widget->mapTo(widget->window(), shown.topLeft()), shown.size());
}

void addItemTexts(const QAbstractItemView* view, QList<Text>* texts)
{
    const QAbstractItemModel* model = view->model();
    if (!model)
        return;
    const QWidget* viewport = view->viewport();
    for (int row = 0; row < qMin(model->rowCount(view->rootIndex()), 40); ++row) {
        for (int column = 0; column < model->columnCount(view->rootIndex()); ++column) {
            const QModelIndex index = model->index(row, column, view->rootIndex());
            // A row cut by the edge of the view may show no more than its
            // background.
            const QRect cell = view->visualRect(index);
            const QString text = index.data().toString();
            if (viewport->rect().contains(cell) && !text.trimmed().isEmpty())
                texts->append({view, inWindow(viewport, cell), text});
        }
    }
}

void addHeaderTexts(const QHeaderView* header, QList<Text>* texts)
{
    if (!header->isVisible() || !header->model())
        return;
    for (int section = 0; section < header->count(); ++section) {
        const QString text = header->model()->headerData(section, header->orientation()).toString();
        const int at = header->sectionViewportPosition(section);
        const QRect rect = header->orientation() == Qt::Horizontal
            ? QRect(at, 0, header->sectionSize(section), header->height())
            : QRect(0, at, header->width(), header->sectionSize(section));
        // A title cut by the edge of the view may show no more than its
        // background.
        if (!text.isEmpty() && header->viewport()->rect().contains(rect))
            texts->append({header, inWindow(header->viewport(), rect), text});
    }
}

void addTabTexts(const QTabBar* bar, QList<Text>* texts)
{
    for (int tab = 0; tab < bar->count(); ++tab)
        texts->append({bar, inWindow(bar, bar->tabRect(tab)), bar->tabText(tab)});
}

// Every text on show under root, in window coordinates.
QList<Text> textsUnder(const QWidget* root)
{
    QList<Text> texts;
    for (const QWidget* widget : root->findChildren<QWidget*>()) {
        if (!widget->isVisible())
            continue;
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            if (!label->text().isEmpty())
                texts.append({label, inWindow(label, label->contentsRect()), label->text()});
        } else if (const auto* box = qobject_cast<const QCheckBox*>(widget)) {
            // Right of the tick box, which is drawn in colours of its own.
            const int tick = box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) +
                box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box);
            texts.append({box, inWindow(box, box->rect().adjusted(tick, 0, 0, 0)), box->text()});
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            if (!button->text().isEmpty() && !qobject_cast<const QTabBar*>(button->parentWidget()))
                texts.append({button, inWindow(button, button->rect()), button->text()});
        } else if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
            const QString shown = edit->text().isEmpty() ? edit->placeholderText() : edit->text();
            if (!shown.isEmpty() && !qobject_cast<const QComboBox*>(edit->parentWidget()))
                texts.append({edit, inWindow(edit, edit->rect().adjusted(3, 3, -3, -3)), shown});
        } else if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.editable = combo->isEditable();
            const QRect field =
                combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
            if (!combo->currentText().isEmpty())
                texts.append({combo, inWindow(combo, field), combo->currentText()});
        } else if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) {
            if (!plain->toPlainText().isEmpty())
                texts.append({plain, inWindow(plain->viewport(), plain->viewport()->rect()), plain->toPlainText()});
        } else if (const auto* rich = qobject_cast<const QTextEdit*>(widget)) {
            if (!rich->toPlainText().isEmpty())
                texts.append({rich, inWindow(rich->viewport(), rich->viewport()->rect()), rich->toPlainText()});
        } else if (const auto* header = qobject_cast<const QHeaderView*>(widget)) {
            addHeaderTexts(header, &texts);
        } else if (const auto* view = qobject_cast<const QAbstractItemView*>(widget)) {
            addItemTexts(view, &texts);
        } else if (const auto* bar = qobject_cast<const QTabBar*>(widget)) {
            addTabTexts(bar, &texts);
        }
    }
    return texts;
}

// The texts whose contrast to their background is below WCAG 2 AA, 4.5:1.
QStringList unreadable(const QImage& image, const QList<Text>& texts)
{
    QStringList faults;
    for (const Text& text : texts) {
        if (text.bounds.isEmpty())
            continue;
        const Ink ink = inkIn(image, text.bounds);
        if (ink.ratio < 4.5)
            faults << QStringLiteral("%1 (%2) \"%3\": %4:1 on #%5")
                          .arg(text.widget->objectName(), text.widget->metaObject()->className(),
                              text.says.left(40).simplified())
                          .arg(ink.ratio, 0, 'f', 2)
                          .arg(ink.background & 0xffffff, 6, 16, QChar('0'));
        // A JSON box draws its parts in colours of their own, each of which
        // must read on the box's background.
        if (qobject_cast<const JsonView*>(text.widget)) {
            for (int kind = JsonHighlighter::key; kind <= JsonHighlighter::punctuation; ++kind) {
                const QColor colour = JsonHighlighter::colour(JsonHighlighter::Kind(kind));
                if (contrast(colour.rgb(), ink.background) < 4.5)
                    faults << QStringLiteral("%1: JSON colour %2 on #%3")
                                  .arg(text.widget->objectName(), colour.name())
                                  .arg(ink.background & 0xffffff, 6, 16, QChar('0'));
            }
        }
    }
    return faults;
}

// The list each combo box opens, read from its own window.
QStringList unreadablePopups(const QWidget* page)
{
    QStringList faults;
    for (QComboBox* combo : page->findChildren<QComboBox*>()) {
        if (!combo->isVisible() || !combo->isEnabled() || combo->count() == 0)
            continue;
        combo->showPopup();
        QTest::qWait(50);
        QList<Text> texts;
        addItemTexts(combo->view(), &texts);
        const QImage image = combo->view()->window()->grab().toImage();
        for (const QString& fault : unreadable(image, texts))
            faults << combo->objectName() + "'s list: " + fault;
        combo->hidePopup();
    }
    return faults;
}

// A line edit or combo box narrower than the text it shows, which then
// shows only part of it.
QStringList narrowBoxes(const QWidget* page)
{
    QStringList faults;
    for (const QLineEdit* edit : page->findChildren<QLineEdit*>()) {
        const QString shown = edit->text().isEmpty() ? edit->placeholderText() : edit->text();
        const int needed = edit->fontMetrics().horizontalAdvance(shown) + 8;
        if (edit->isVisible() && !qobject_cast<const QComboBox*>(edit->parentWidget()) && edit->width() < needed)
            faults << QStringLiteral("%1 is %2 wide, \"%3\" needs %4")
                          .arg(edit->objectName())
                          .arg(edit->width())
                          .arg(shown)
                          .arg(needed);
    }
    return faults;
}

// A text box that cuts its text off where it does not scroll, or that is
// too low for two lines of it.
QStringList cutTextBoxes(const QWidget* page)
{
    QStringList faults;
    for (const QTextEdit* box : page->findChildren<QTextEdit*>()) {
        const int needed = int(std::ceil(box->document()->size().height()));
        const bool scrolls = box->verticalScrollBar()->isVisible();
        const bool fewLines = box->document()->documentLayout()->documentSize().height() <=
            2 * box->fontMetrics().lineSpacing() + 2 * box->document()->documentMargin() + 1;
        if (box->isVisible() && box->viewport()->height() < needed && (!scrolls || fewLines))
            faults << QStringLiteral("%1 shows %2 of the %3 pixels its text needs")
                          .arg(box->objectName())
                          .arg(box->viewport()->height())
                          .arg(needed);
    }
    return faults;
}

// A column narrower than its title, which it then cuts.
QStringList cutTitles(const QWidget* page)
{
    QStringList faults;
    for (const QHeaderView* header : page->findChildren<QHeaderView*>()) {
        if (!header->isVisible() || header->orientation() != Qt::Horizontal || !header->model())
            continue;
        for (int section = 0; section < header->count(); ++section) {
            if (header->sectionSize(section) < header->sectionSizeHint(section))
                faults << QStringLiteral("the column \"%1\" of %2 is %3 wide, its title needs %4")
                              .arg(header->model()->headerData(section, Qt::Horizontal).toString(),
                                  header->parentWidget()->objectName())
                              .arg(header->sectionSize(section))
                              .arg(header->sectionSizeHint(section));
        }
    }
    return faults;
}

// Whether the whole widget is in view: no part of it is cut off by one of
// its parents, a scroll area's viewport among them.
bool inView(const QWidget* shownWidget)
{
    const QWidget* widget = scrolledArea(shownWidget);
    QRect rect = widget->rect();
    for (const QWidget* child = widget; child->parentWidget() && !child->isWindow(); child = child->parentWidget()) {
        rect.translate(child->pos());
        if (!child->parentWidget()->rect().contains(rect))
            return false;
    }
    return true;
}

// Each page's main button and its status line.
const QList<QStringList> mainControls {{"pushButtonCreateAccount", "statusLine"}, {"pushButtonOk", "statusLine"},
    {"pushButtonSend", "statusLine"}, {"pushButtonDeploy", "statusLine"}, {"pushButtonGetTable", "statusLine"},
    {"pushButtonCheck", "labelStatus"}, {"pushButtonConnect", "statusLine"}, {"pushButtonPropose", "statusLine"}};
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
    void textsReadable_data();
    void textsReadable();
    void pageShotsWritten();
    void windowFitsScreen();

private:
    static void addPageRows(bool bothStates);
    // Sizes the window and opens the tab, and the Account tab's sub-tab.
    QWidget* openPage(QSize size, int tab, int subTab);

    std::unique_ptr<JobFixture> fixture;
};

void LayoutTest::initTestCase()
{
    fixture = std::make_unique<JobFixture>();
    QVERIFY2(fixture->startNode(), qPrintable(fixture->error()));
    fixture->openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(fixture->window()));
    QString error;
    QVERIFY2(realPush(fixture->window(), fixture->wallets, &error), qPrintable(error));
    QVERIFY2(realDeploy(fixture->window(), fixture->wallets, false, &error), qPrintable(error));
    QVERIFY2(realQueries(fixture->window(), &error), qPrintable(error));
    // The contract confirmed, so that the action list holds its actions.
    QWidget* push = fixture->window()->page(MainWindow::pushTab);
    QTest::keyClick(push->findChild<QLineEdit*>("lineEditContractAccount"), Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(push->findChild<QComboBox*>("comboBoxContractAction")->count() > 0, 10000);
    // The key boxes as a job leaves them.
    QWidget* account = fixture->window()->page(MainWindow::accountTab);
    for (const char* box : {"textEditOwnerKey", "textEditActiveKey"})
        account->findChild<QTextEdit*>(box)->setPlainText(devPublicKey);
}

void LayoutTest::cleanupTestCase()
{
    fixture.reset();
}

// Each tab at each size; the Account tab once with each of its sub-tabs.
void LayoutTest::addPageRows(bool bothStates)
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("subTab");
    QTest::addColumn<bool>("enabled");
    for (QSize size : {QSize(954, 740), QSize(1600, 1000)}) {
        for (int tab = 0; tab < MainWindow::tabCount; ++tab) {
            for (int subTab = tab == MainWindow::accountTab ? 0 : -1; subTab < (tab == MainWindow::accountTab ? 4 : 0);
                 ++subTab) {
                for (bool enabled : {true, false}) {
                    if (!enabled && !bothStates)
                        continue;
                    QTest::addRow("%s%s %dx%d%s", qPrintable(pageShotNames[tab]),
                        subTab >= 0 ? qPrintable(QStringLiteral("/%1").arg(subTab)) : "", size.width(), size.height(),
                        bothStates ? (enabled ? " enabled" : " disabled") : "")
                        << size << tab << subTab << enabled;
                }
            }
        }
    }
}

QWidget* LayoutTest::openPage(QSize size, int tab, int subTab)
{
    MainWindow* window = fixture->window();
    window->resize(size);
    window->findChild<QTabWidget*>("tabWidget")->setCurrentIndex(tab);
    QWidget* page = window->page(tab);
    if (subTab >= 0)
        page->findChild<QTabWidget*>("tabWidget")->setCurrentIndex(subTab);
    QTest::qWait(50);
    return page;
}

void LayoutTest::nothingClipped_data()
{
    addPageRows(false);
}

void LayoutTest::nothingClipped()
{
    QFETCH(QSize, size);
    QFETCH(int, tab);
    QFETCH(int, subTab);
    QWidget* page = openPage(size, tab, subTab);
    QCOMPARE(fixture->window()->size(), size);

    QStringList faults;
    for (const JsonView* box : page->findChildren<JsonView*>()) {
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
    for (const QWidget* widget : texts) {
        if (shown(widget, page) && !clipped(widget).isEmpty())
            faults << clipped(widget);
    }
    for (const QString& name : subTab > 0 ? QStringList() : mainControls[tab]) {
        const QWidget* control = page->findChild<QWidget*>(name);
        if (!control || !shown(control, page) || !inView(control))
            faults << QStringLiteral("%1 is not in view without scrolling").arg(name);
    }
    faults << narrowBoxes(page) << cutTextBoxes(page) << cutTitles(page);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
}

void LayoutTest::textsReadable_data()
{
    addPageRows(true);
}

// Every text on show, the window's tabs, the lists of combo boxes and the
// texts of a page turned off (as while a job runs) among them, has a
// contrast of at least 4.5:1 to what it is drawn on.
void LayoutTest::textsReadable()
{
    QFETCH(QSize, size);
    QFETCH(int, tab);
    QFETCH(int, subTab);
    QFETCH(bool, enabled);
    MainWindow* window = fixture->window();
    QWidget* page = openPage(size, tab, subTab);
    page->setEnabled(enabled);
    QTest::qWait(50);
    QList<Text> texts = textsUnder(page);
    addTabTexts(window->findChild<QTabWidget*>("tabWidget")->tabBar(), &texts);
    QStringList faults = unreadable(window->grab().toImage(), texts);
    if (enabled)
        faults << unreadablePopups(page);
    page->setEnabled(true);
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

// Opened as the program opens it, on a screen (the offscreen one is
// 800x600) where no window manager maximizes it: its minimum fits the
// screen, it is no smaller than that minimum, and the About panel stays
// below the tabs.
void LayoutTest::windowFitsScreen()
{
    MainWindow* window = fixture->window();
    for (int tab = 0; tab < MainWindow::tabCount; ++tab)
        window->page(tab);
    window->showOnScreen();
    QTest::qWait(50);
    const QSize screen = window->screen()->availableGeometry().size();
    QVERIFY2(window->minimumSize().width() <= screen.width() && window->minimumSize().height() <= screen.height(),
        qPrintable(QStringLiteral("minimum %1x%2 on a screen of %3x%4")
                       .arg(window->minimumSize().width())
                       .arg(window->minimumSize().height())
                       .arg(screen.width())
                       .arg(screen.height())));
    QVERIFY2(window->width() >= window->minimumWidth() && window->height() >= window->minimumHeight(),
        qPrintable(QStringLiteral("%1x%2, minimum %3x%4")
                       .arg(window->width())
                       .arg(window->height())
                       .arg(window->minimumWidth())
                       .arg(window->minimumHeight())));
    const QTabBar* tabs = window->findChild<QTabWidget*>("tabWidget")->tabBar();
    const int tabsBottom = tabs->mapTo(window, tabs->tabRect(tabs->count() - 1).bottomLeft()).y();
    QVERIFY2(window->aboutFrame->y() > tabsBottom,
        qPrintable(QStringLiteral("About at %1, tabs end at %2").arg(window->aboutFrame->y()).arg(tabsBottom)));
}

QTEST_MAIN(LayoutTest)
#include "LayoutTest.moc"
