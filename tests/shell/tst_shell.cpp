/*
 * Checks the main window's shell: the tab column, the About panel in the lower left corner, how
 * disabled widgets are painted, and the building of pages on demand. A scratch folder and a wallet
 * store are made once before the first test; tests that need a window build their own from that
 * store and the shared settings, while tests of the panel's content build an AboutFrame alone.
 * Where pixels decide, a test waits for the window to be exposed or active and then grabs it into
 * an image. Functions ending in _data supply the rows for the function they are named after.
 */
#include "Wallet/EOSWalletManager.h"
#include "support/ScratchWorkingDir.h"
#include "ui/AboutFrame.h"
#include "ui/CustomTabStyle.h"
#include "ui/MainWindow.h"
#include "ui/Settings.h"

#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include <memory>

// Stands in for the desktop's browser: records each link it is asked to open.
class OpenedLinks : public QObject {
    Q_OBJECT

public:
    QList<QUrl> links;

public slots:
    // Qt calls this slot by its name, given as the string "open" to setUrlHandler, so a rename
    // must change both.
    void open(const QUrl& url) { links.append(url); }
};

// The main window is built in a scratch working folder: pages read data/.
class ShellTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void tabsInOrderDownTheLeft();
    void tabCellsHaveFixedSize();
    void onlySelectedTabHasInsetRectangle();
    void aboutPanelFollowsBottomEdge_data();
    void aboutPanelFollowsBottomEdge();
    void aboutPanelHasFixedSizeAndImages();
    void aboutPanelShowsVersionBelowLinks();
    void aboutPanelLinksOpenInBrowser_data();
    void aboutPanelLinksOpenInBrowser();
    void disabledLooksDisabled_data();
    void disabledLooksDisabled();
    void onlyTheFirstPageIsBuiltAtStart();
    void lazyPagesLookAsEagerOnes();

private:
    // Declared before the store whose files lie in it, so that member destruction also takes the
    // store first.
    std::unique_ptr<ScratchWorkingDir> folder;
    std::unique_ptr<EOSWalletManager> wallets;
    Settings settings;
};

void ShellTest::initTestCase()
{
    folder = std::make_unique<ScratchWorkingDir>();
    // The store is given a path inside the scratch folder, so the folder has to exist by now.
    wallets = std::make_unique<EOSWalletManager>(folder->path("data"));
}

void ShellTest::cleanupTestCase()
{
    // The reverse of the setup: the store goes while its folder is still there.
    wallets.reset();
    folder.reset();
}

void ShellTest::tabsInOrderDownTheLeft()
{
    MainWindow window(settings, *wallets);
    auto* tabs = window.findChild<QTabWidget*>("tabWidget");
    QVERIFY(tabs);
    QCOMPARE(tabs->tabPosition(), QTabWidget::West);
    QCOMPARE(tabs->currentIndex(), 0);
    const QStringList expected {"Wallet", "Account", "Push", "Deploy", "Get Table", "Checker", "Settings", "Multisig"};
    const QStringList names {
        "tabWallet", "tabAccount", "tabPush", "tabDeploy", "tabGetTable", "tabChecker", "tabSettings", "tabMultisig"};
    // A failed QCOMPARE leaves the function, so the loop below cannot index past the eight
    // expected entries.
    QCOMPARE(tabs->count(), expected.size());
    for (int i = 0; i < tabs->count(); ++i) {
        QCOMPARE(tabs->tabText(i), expected[i]);
        QCOMPARE(tabs->widget(i)->objectName(), names[i]);
    }
    // The chain in use follows the name; settings without a list have the local one.
    QCOMPARE(window.windowTitle(), QString("Ferrowick — Local"));
}

void ShellTest::tabCellsHaveFixedSize()
{
    MainWindow window(settings, *wallets);
    window.resize(1200, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTabBar* bar = window.findChild<QTabWidget*>("tabWidget")->tabBar();
    for (int i = 0; i < bar->count(); ++i)
        QCOMPARE(bar->tabRect(i).size(), QSize(248, 42));
    // The tab bar must carry a style of its own, not the one the rest of the window is drawn with.
    QVERIFY(bar->style() != window.style());

    CustomTabStyle style;
    QStyleOptionTab option;
    option.text = "a much longer tab text than fits";
    // The proposed contents are both too narrow (10) and too tall (500), and the long text would
    // ask for more width; the cell must come out as 248 by 42 regardless.
    QCOMPARE(style.sizeFromContents(QStyle::CT_TabBarTab, &option, QSize(10, 500), bar), QSize(248, 42));
    QStyleOptionButton button;
    // Other kinds of contents must pass through unchanged: a push button gets the size a plain
    // QProxyStyle gives it.
    QCOMPARE(style.sizeFromContents(QStyle::CT_PushButton, &button, QSize(10, 10), nullptr),
        QProxyStyle().sizeFromContents(QStyle::CT_PushButton, &button, QSize(10, 10), nullptr));
}

void ShellTest::onlySelectedTabHasInsetRectangle()
{
    MainWindow window(settings, *wallets);
    window.resize(1200, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* tabs = window.findChild<QTabWidget*>("tabWidget");
    tabs->setCurrentIndex(2);
    QTabBar* bar = tabs->tabBar();
    const QImage image = bar->grab().toImage();
    // Samples one pixel of tab i, 10 pixels in from its left edge at half height. Tab rectangles
    // are in widget coordinates, which match the image's pixels at a device pixel ratio of 1.
    auto insideInset = [&](int i) {
        return image.pixelColor(bar->tabRect(i).left() + 10, bar->tabRect(i).center().y());
    };
    // The near-black (0, 0, 1) differs from plain black by one step of blue, so the comparison is
    // exact. The tabs on both sides of the selected one must show the plain background instead.
    QCOMPARE(insideInset(2), QColor(0, 0, 1));
    QCOMPARE(insideInset(1), QColor(32, 32, 32));
    QCOMPARE(insideInset(3), QColor(32, 32, 32));
}

void ShellTest::aboutPanelFollowsBottomEdge_data()
{
    QTest::addColumn<QSize>("size");
    // Heights above the window's minimum, which the Account page sets.
    QTest::newRow("wide") << QSize(1400, 780);
    QTest::newRow("taller") << QSize(1100, 1000);
    QTest::newRow("tall and wide") << QSize(1600, 1200);
}

void ShellTest::aboutPanelFollowsBottomEdge()
{
    QFETCH(QSize, size);
    MainWindow window(settings, *wallets);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Resized only after it is shown, so the panel has to move with the window and not just be
    // placed once.
    window.resize(size);
    // The window system may apply a new size later, so this polls until it has arrived.
    QTRY_COMPARE(window.size(), size);
    QVERIFY(window.aboutFrame);
    QCOMPARE(window.aboutFrame->parentWidget(), &window);
    // The panel is 379 high and its top is 380 above the window's height, which leaves one row
    // free below it. At a height of 1000 it starts at y = 620 and covers rows 620 to 998.
    QCOMPARE(window.aboutFrame->pos(), QPoint(0, size.height() - 380));
}

void ShellTest::aboutPanelHasFixedSizeAndImages()
{
    AboutFrame about;
    // Equal minimum and maximum sizes are what keep a layout or a resize from changing the panel.
    QCOMPARE(about.minimumSize(), QSize(248, 379));
    QCOMPARE(about.maximumSize(), QSize(248, 379));
    QCOMPARE(about.findChild<QLabel*>("labelBrantholm")->text(), QString("BRANTHOLM"));
    // Each picture label shows its resource, read as the PNG it is.
    const QStringList labels {"labelCompany", "label_2", "label_3"};
    const QStringList images {":/new/prefix1/resource/brantholm.png", ":/new/prefix1/resource/twitter.png",
        ":/new/prefix1/resource/telegram.png"};
    const QList<QSize> sizes {{71, 66}, {24, 20}, {20, 20}};
    for (int i = 0; i < images.size(); ++i) {
        QVERIFY2(QFile::exists(images[i]), qPrintable(images[i]));
        const QPixmap shown = about.findChild<QLabel*>(labels[i])->pixmap(Qt::ReturnByValue);
        QCOMPARE(shown.size(), sizes[i]);
        // A pixmap may hold its pixels in another format than the file, and images of different
        // formats do not compare equal, so the file's image is converted first.
        QCOMPARE(shown.toImage(), QImage(images[i]).convertToFormat(shown.toImage().format()));
    }
}

// The version row must fit in the fixed panel without squeezing the rows above.
void ShellTest::aboutPanelShowsVersionBelowLinks()
{
    AboutFrame about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    auto* version = about.findChild<QLabel*>("labelVersion");
    // The two literals are joined at compile time, so FERROWICK_VERSION has to be a quoted string.
    QCOMPARE(version->text(), QString("Version " FERROWICK_VERSION));
    const QRect links = about.findChild<QLabel*>("label")->geometry();
    // QRect's bottom() is top + height - 1, the last row inside. Links at top 300 with height 20
    // end at 319, so a version row starting at 320 passes and one at 319 overlaps.
    QVERIFY(version->geometry().top() > links.bottom());
    QVERIFY(version->geometry().bottom() < about.height());
    QCOMPARE(version->height(), 16);
    QCOMPARE(about.findChild<QLabel*>("labelCompany")->size(), QSize(71, 66));
    QCOMPARE(about.findChild<QLabel*>("labelBrantholm")->height(), 30);
}

void ShellTest::aboutPanelLinksOpenInBrowser_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("link");
    const QString site = "https://www.example.com/brantholm";
    QTest::newRow("logo") << "labelCompany" << site;
    QTest::newRow("Twitter icon") << "label_2" << site + "/twitter";
    QTest::newRow("Twitter") << "labelTwitter" << site + "/twitter";
    QTest::newRow("Telegram icon") << "label_3" << site + "/telegram";
    QTest::newRow("Telegram") << "label" << site + "/telegram";
}

// A click opens the link once; a press that ends off the label opens nothing.
void ShellTest::aboutPanelLinksOpenInBrowser()
{
    QFETCH(QString, label);
    QFETCH(QString, link);
    OpenedLinks browser;
    QDesktopServices::setUrlHandler("https", &browser, "open");
    AboutFrame about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    auto* target = about.findChild<QLabel*>(label);
    QVERIFY(target);
    QTest::mousePress(target, Qt::LeftButton);
    // The release is sent to the same label but at a point above and left of it, so it must not
    // count as a click.
    QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(-5, -5));
    QVERIFY(browser.links.isEmpty());
    QTest::mouseClick(target, Qt::LeftButton);
    QDesktopServices::unsetUrlHandler("https");
    // Comparing the whole list proves both that the link is right and that it was opened exactly
    // once.
    QCOMPARE(browser.links, QList<QUrl> {QUrl(link)});
}

void ShellTest::disabledLooksDisabled_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("name");
    QTest::newRow("SEND") << int(MainWindow::pushTab) << "pushButtonSend";
    QTest::newRow("contract account") << int(MainWindow::pushTab) << "lineEditContractAccount";
    QTest::newRow("CONNECT") << int(MainWindow::settingsTab) << "pushButtonConnect";
}

// The window's style sheet greys a disabled button or entry.
void ShellTest::disabledLooksDisabled()
{
    QFETCH(int, tab);
    QFETCH(QString, name);
    MainWindow window(settings, *wallets);
    window.resize(1200, 900);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The tab is opened before the widget is looked up, so the page is built and laid out when it
    // is grabbed.
    window.findChild<QTabWidget*>("tabWidget")->setCurrentIndex(tab);
    auto* widget = window.page(tab)->findChild<QWidget*>(name);
    QVERIFY(widget);
    // An entry shows the change in its text.
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->setText("eosio.token");
    // Runs the event loop briefly, so that updates queued by the tab change and the new text are
    // handled before the first grab.
    QTest::qWait(20);
    const QImage enabled = widget->grab().toImage();
    widget->setEnabled(false);
    const QImage disabled = widget->grab().toImage();
    // Images of different sizes are unequal anyway; with the sizes equal, the difference checked
    // next must lie in the pixels.
    QCOMPARE(disabled.size(), enabled.size());
    QVERIFY(disabled != enabled);
}

void ShellTest::onlyTheFirstPageIsBuiltAtStart()
{
    MainWindow window(settings, *wallets);
    auto* tabs = window.findChild<QTabWidget*>("tabWidget");
    QCOMPARE(tabs->widget(MainWindow::walletTab)->children().size(), 2); // layout and page
    for (int tab = MainWindow::accountTab; tab < MainWindow::tabCount; ++tab)
        QVERIFY2(tabs->widget(tab)->children().isEmpty(), qPrintable(tabs->tabText(tab)));
    tabs->setCurrentIndex(MainWindow::checkerTab);
    // No events are processed since the switch, so the page must be built within setCurrentIndex
    // itself. Push, which was not opened, must still be empty.
    QVERIFY(!tabs->widget(MainWindow::checkerTab)->children().isEmpty());
    QVERIFY(tabs->widget(MainWindow::pushTab)->children().isEmpty());
}

// Each page, opened in a window that builds it then, paints exactly as in a
// window that built every page before it was shown.
void ShellTest::lazyPagesLookAsEagerOnes()
{
    // No caret blinking between the two grabs.
    QApplication::setCursorFlashTime(0);
    const QSize size(1500, 1000);
    // Grabs the window once per tab, in tab order. With eager set, page() is called for each tab
    // before the window is shown; otherwise each page is left to be built when its tab is opened.
    // The window is local, so the first is gone before the second is made.
    auto grabEach = [&](bool eager) {
        MainWindow window(settings, *wallets);
        if (eager) {
            for (int tab = 0; tab < MainWindow::tabCount; ++tab)
                window.page(tab);
        }
        window.resize(size);
        window.show();
        window.activateWindow();
        // QVERIFY cannot be used in a lambda that returns a value, so a window that never becomes
        // active yields an empty list, which the size checks below report.
        if (!QTest::qWaitForWindowActive(&window))
            return QList<QImage>();
        auto* tabs = window.findChild<QTabWidget*>("tabWidget");
        QList<QImage> images;
        for (int tab = 0; tab < MainWindow::tabCount; ++tab) {
            tabs->setCurrentIndex(tab);
            // Lets pending layout and paint events finish before the grab.
            QCoreApplication::processEvents();
            images << window.grab().toImage();
        }
        return images;
    };
    const QList<QImage> eager = grabEach(true);
    const QList<QImage> lazy = grabEach(false);
    // Both counts are checked before the loop indexes the lists.
    QCOMPARE(lazy.size(), int(MainWindow::tabCount));
    QCOMPARE(eager.size(), int(MainWindow::tabCount));
    for (int tab = 0; tab < MainWindow::tabCount; ++tab) {
        QCOMPARE(lazy[tab].size(), eager[tab].size());
        QVERIFY2(lazy[tab] == eager[tab], qPrintable(QString("tab %1 differs").arg(tab)));
    }
}

// The moc output is included below because classes with Q_OBJECT are defined in this source file.
QTEST_MAIN(ShellTest)
#include "tst_shell.moc"
