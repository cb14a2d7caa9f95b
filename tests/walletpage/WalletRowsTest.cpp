/*
 * Checks how the rows of the wallet list read their state, paint themselves and answer mouse and
 * keys. One test runs the real model over wallet files on disk, while the others feed the delegate
 * a plain item model that carries the same name and locked role. Painting tests call the delegate
 * directly on an off-screen image and compare pixels. Input tests show a real list, send it events
 * and read the delegate's two click signals through spies. The expected geometry is worked out
 * here from plain numbers, so a changed margin, size or colour in the delegate has to be changed
 * here too.
 */
#include "Wallet/EOSWallet.h"
#include "Wallet/EOSWalletManager.h"
#include "support/ScratchWorkingDir.h"
#include "ui/WalletListModel.h"
#include "ui/WalletRowDelegate.h"

#include <QAbstractItemModelTester>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QtTest>

#include <memory>

namespace {

using Button = WalletRowDelegate::Button;

// Shared by the writing and the unlocking side: wallets saved with it are later unlocked through
// the manager with the same text.
const QString fixturePassword = "PWfixture-password";
const QString longName = "c-name-long-enough-that-its-row-is-wider-than-the-list-shows-it-at-this-size";
// Used both to build the rectangles handed to the delegate and to check the ones the view lays
// out, so it must equal the height the delegate asks for.
constexpr int rowHeight = 49;

const QRgb background = qRgb(0x20, 0x20, 0x20);
const QRgb marker = qRgb(0xff, 0xaa, 0x00);
const QRgb button = qRgb(0x5f, 0x5e, 0x5e);
const QRgb disabledButton = qRgb(0x33, 0x33, 0x33);
const QRgb focusRing = qRgb(0x39, 0x88, 0xff);
// Differs from all the colours above, so a pixel that still has it after painting was never
// touched.
const QRgb unpainted = qRgb(0xff, 0x00, 0xff);

// QVERIFY needs a void function and on failure returns from this helper only; the calling test
// goes on and has to notice a missing wallet itself, as it does by counting the model's rows.
void writeWallet(const QString& folder, const QString& name)
{
    EOSWallet wallet;
    wallet.setPassword(fixturePassword);
    wallet.setWalletFilePath(folder + "/" + name + ".wallet");
    wallet.unlock(fixturePassword);
    QVERIFY(wallet.saveFile(QString()));
}

// Rows as the wallet model gives them, without a wallet folder.
std::unique_ptr<QStandardItemModel> rowsOf(const QList<QPair<QString, bool>>& wallets)
{
    auto model = std::make_unique<QStandardItemModel>();
    for (const auto& wallet : wallets) {
        auto* item = new QStandardItem(wallet.first);
        // The delegate is given the lock state under the same role that the real model answers, so
        // it cannot tell the two models apart.
        item->setData(wallet.second, WalletListModel::lockedRole);
        // The model takes ownership of the item here, which is why the raw pointer is never
        // deleted.
        model->appendRow(item);
    }
    return model;
}

// Paints one row without showing a window. The view is there to be the delegate's parent, which
// also deletes it; focus and enabled state come only from the state argument. Each call makes a
// new delegate, so no focused button carries over from one image to the next.
QImage paintedRow(const QString& name, bool locked, int width, QStyle::State state)
{
    QListView view;
    auto* delegate = new WalletRowDelegate(&view);
    const auto model = rowsOf({{name, locked}});
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, width, rowHeight);
    option.font = QFont("Arial", 14);
    option.state = state;
    // RGB32 pixels read back as fully opaque, the same form qRgb produces, so the tests can
    // compare them directly with the colour constants.
    QImage image(option.rect.size(), QImage::Format_RGB32);
    image.fill(unpainted);
    QPainter painter(&image);
    delegate->paint(&painter, option, model->index(0, 0));
    return image;
}

// Tells light glyph pixels from the dark row by a gray level above 144. The background gives 32
// and a button face about 94, but the marker gives about 172 and would count as text, so callers
// must scan clear of it.
bool isText(QRgb pixel)
{
    return qGray(pixel) > 0x90;
}

// A list of the given wallets, shown, each row as wide as the list.
struct ShownList {
    explicit ShownList(const QList<QPair<QString, bool>>& wallets)
        : model(rowsOf(wallets))
    {
        view.setModel(model.get());
        delegate = new WalletRowDelegate(&view);
        // Setting the delegate does not hand over ownership; the view deletes it because it was
        // constructed with the view as parent.
        view.setItemDelegate(delegate);
        view.setUniformItemSizes(true);
        // Tall enough for the rows of these tests, at most three of 49 pixels or 147 in all, so no
        // vertical scroll bar narrows them.
        view.resize(900, 400);
        view.show();
    }
    // The point is in viewport coordinates, so mouse events using it must go to the viewport and
    // not to the view. Any value other than import, none included, gives the centre of the lock
    // button; callers handle none themselves.
    QPoint centreOf(int row, Button which) const
    {
        const auto parts = WalletRowDelegate::geometry(view.visualRect(model->index(row, 0)));
        return (which == Button::import ? parts.import : parts.lock).center();
    }

    // Declared before the view because members are destroyed in reverse order: the view, which
    // does not own its model, goes first.
    std::unique_ptr<QStandardItemModel> model;
    QListView view;
    WalletRowDelegate* delegate = nullptr;
};

// "import 0" or "lock 1" for each click the delegate reported, in order.
QStringList clicksSeen(const QSignalSpy& imports, const QSignalSpy& locks)
{
    QStringList seen;
    // Import clicks are listed before lock clicks whatever their order in time; only within one
    // kind does the order of emission hold.
    for (const auto& arguments : imports)
        seen << "import " + QString::number(arguments[0].toModelIndex().row());
    for (const auto& arguments : locks)
        seen << "lock " + QString::number(arguments[0].toModelIndex().row());
    return seen;
}

} // namespace

// Lets the test tables store these enums in typed columns. The macro specialises a Qt template, so
// it has to stand outside the unnamed namespace and before the first use in addColumn or QFETCH.
Q_DECLARE_METATYPE(Button)
Q_DECLARE_METATYPE(Qt::MouseButton)

// The wallet list's model and the delegate that paints its rows and is
// their buttons; the page's reactions to the buttons are in WalletPageTest.
class WalletRowsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls the private slots as tests, except that a slot ending in _data fills the table
    // for the test of the same name, which then runs once for each row. Renaming one of a pair
    // means renaming the other.
    void modelShowsTheStateLastRead();
    void rowPaint_data();
    void rowPaint();
    void longNameShowsBothEnds_data();
    void longNameShowsBothEnds();
    void lockStateShowsBesideNameAndOnLockButton();
    void buttonHitAreas_data();
    void buttonHitAreas();
    void mouseClicks_data();
    void mouseClicks();
    void keysPressTheFocusedButton_data();
    void keysPressTheFocusedButton();
    void rowsSpanTheListWhateverTheNames();
};

void WalletRowsTest::modelShowsTheStateLastRead()
{
    ScratchWorkingDir folder;
    const QString data = folder.path("data");
    QVERIFY(QDir().mkpath(data));
    // Written in reverse, so that finding alpha first below shows an order by name and not by
    // creation. Both are unlocked when saved, yet must come up locked once the manager opens them.
    writeWallet(data, "beta");
    writeWallet(data, "alpha");
    EOSWalletManager manager(data);
    QVERIFY(manager.openAll().isEmpty());
    // The model goes back to the manager on later calls, so the manager is declared first and
    // outlives it.
    WalletListModel model(manager);
    // Stays attached for the whole test and checks the model's consistency as it changes,
    // including the append at the end.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.index(0).data().toString(), QString("alpha"));
    QCOMPARE(model.index(1).data().toString(), QString("beta"));
    QCOMPARE(model.index(0).data(Qt::AccessibleTextRole).toString(), QString("alpha, locked; Unlock"));
    QCOMPARE(model.index(0).data(WalletListModel::lockedRole), QVariant(true));

    // Unlocked behind the row's back: the row shows what it last read until
    // it reads again, and then tells its view.
    QVERIFY(manager.unlock("alpha", fixturePassword));
    QVERIFY(model.isLocked(0));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.refresh(0);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed[0][0].toModelIndex(), model.index(0));
    QCOMPARE(model.index(0).data(Qt::AccessibleTextRole).toString(), QString("alpha, unlocked; Lock"));
    // A second read that finds the same state must stay silent, so the count remains 1.
    model.refresh(0);
    QCOMPARE(changed.size(), 1);

    // Locking through the model needs no refresh: the manager, the row and its view all learn of
    // it in one call, which brings the count to 2.
    model.lock(0);
    QVERIFY(manager.isLocked("alpha"));
    QCOMPARE(model.index(0).data(WalletListModel::lockedRole), QVariant(true));
    QCOMPARE(changed.size(), 2);

    // A wallet created later is appended, in the state it is in: unlocked.
    QVERIFY(!manager.create("aaa").isEmpty());
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    // The name would sort before alpha, but the new row goes to the end as row 2, leaving the
    // existing row numbers as they were.
    model.append("aaa");
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(inserted[0][1].toInt(), 2);
    QCOMPARE(model.name(2), QString("aaa"));
    QCOMPARE(model.index(2).data(Qt::AccessibleTextRole).toString(), QString("aaa, unlocked; Lock"));
}

void WalletRowsTest::rowPaint_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<Button>("focused");
    QTest::newRow("short name") << "alpha" << 900 << true << Button::none;
    QTest::newRow("long name") << longName << 900 << true << Button::none;
    // At 560 the lock button starts at 560 - 9 - 150 = 401 and the import button at 225, which
    // leaves only x 35 to 218 for the text.
    QTest::newRow("long name, narrowest row") << longName << 560 << true << Button::none;
    QTest::newRow("disabled") << "alpha" << 900 << false << Button::none;
    // The paint state says that the row has focus but not on which button. Import is expected
    // because a new delegate starts there, so a lock entry in this column could not pass.
    QTest::newRow("focus on import") << longName << 700 << true << Button::import;
}

// The row paints all of its rectangle in the dark colours, with its buttons
// 150 by 30 at 9 pixels from the right and the top, 20 and a spacing of 6
// apart, and a name that never runs into them.
void WalletRowsTest::rowPaint()
{
    QFETCH(QString, name);
    QFETCH(int, width);
    QFETCH(bool, enabled);
    QFETCH(Button, focused);
    QStyle::State state = enabled ? QStyle::State_Enabled : QStyle::State_None;
    if (focused != Button::none)
        state |= QStyle::State_HasFocus;
    const QImage row = paintedRow(name, true, width, state);
    const QRect lock(width - 9 - 150, 9, 150, 30);
    // The step of 176 is one button width of 150 plus the gap of 20 + 6. In a row 900 wide, lock
    // starts at 741 and import at 565.
    const QRect import = lock.translated(-176, 0);

    for (int y = 0; y < row.height(); ++y)
        for (int x = 0; x < row.width(); ++x)
            QVERIFY2(row.pixel(x, y) != unpainted, qPrintable(QString("%1,%2").arg(x).arg(y)));
    // The last line of the row, y 48, is a black separator across the full width, below the
    // buttons, which end at y 38.
    for (int x = 0; x < width; ++x)
        QCOMPARE(row.pixel(x, rowHeight - 1), qRgb(0, 0, 0));
    QCOMPARE(row.pixel(18, 23), marker);
    const QRgb face = enabled ? button : disabledButton;
    for (const QRect& each : {import, lock}) {
        // Sampled four pixels in from the corners, where the face must show even on the focused
        // button; the ring is looked for on the top edge further down.
        QCOMPARE(row.pixel(each.left() + 4, each.top() + 4), face);
        QCOMPARE(row.pixel(each.right() - 4, each.top() + 4), face);
        // One pixel outside either side must already be background, which fixes the button's width
        // exactly.
        QCOMPARE(row.pixel(each.left() - 1, each.center().y()), background);
        QCOMPARE(row.pixel(each.right() + 1, each.center().y()), background);
    }
    QCOMPARE(row.pixel(import.center().x(), import.top()), focused == Button::import ? focusRing : face);
    QCOMPARE(row.pixel(lock.center().x(), lock.top()), face);

    // The name is drawn from 35 on, and leaves the spacing before the import
    // button empty.
    const int nameEnd = import.left() - 6;
    bool text = false;
    for (int y = 9; y < 38; ++y) {
        // Starting at 35 keeps the marker out of the scan, since its colour is bright enough to
        // pass for text.
        for (int x = 35; x < nameEnd; ++x)
            text = text || isText(row.pixel(x, y));
        for (int x = nameEnd; x < import.left(); ++x)
            QVERIFY2(row.pixel(x, y) == background, qPrintable(QString("%1,%2").arg(x).arg(y)));
    }
    QVERIFY(text);
}

void WalletRowsTest::longNameShowsBothEnds_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("wide row") << 900;
    QTest::newRow("narrowest row") << 560;
}

// A name too long for its row is shortened in its middle: a change at
// either end shows, where a name cut off at the row's end would hide the
// end that tells two wallets apart.
void WalletRowsTest::longNameShowsBothEnds()
{
    QFETCH(int, width);
    const QImage shown = paintedRow(longName, true, width, QStyle::State_Enabled);
    QString otherEnd = longName, otherStart = longName;
    // Writing through back() and front() detaches each copy, so the shared constant stays as it
    // is. Each variant differs from it in a single character.
    otherEnd.back() = 'Z';
    otherStart.front() = 'Z';
    QVERIFY(paintedRow(otherEnd, true, width, QStyle::State_Enabled) != shown);
    QVERIFY(paintedRow(otherStart, true, width, QStyle::State_Enabled) != shown);
}

void WalletRowsTest::lockStateShowsBesideNameAndOnLockButton()
{
    const QImage locked = paintedRow("alpha", true, 900, QStyle::State_Enabled);
    const QImage unlocked = paintedRow("alpha", false, 900, QStyle::State_Enabled);
    const QRect lock(900 - 9 - 150, 9, 150, 30);
    // The state ends a spacing before the import button, and is no wider
    // than the button.
    const QRect state(lock.left() - 176 - 6 - 150, 9, 150, 30);
    bool buttonDiffers = false;
    bool stateDiffers = false;
    for (int y = 0; y < rowHeight; ++y) {
        for (int x = 0; x < 900; ++x) {
            const bool same = locked.pixel(x, y) == unlocked.pixel(x, y);
            // Any difference outside the two areas fails at once, so the marker, the name and the
            // import button must look the same in both states. The two flags then make sure that
            // each area really changed, which this check alone would not show.
            QVERIFY2(same || lock.contains(x, y) || state.contains(x, y), qPrintable(QString("%1,%2").arg(x).arg(y)));
            buttonDiffers = buttonDiffers || (!same && lock.contains(x, y));
            stateDiffers = stateDiffers || (!same && state.contains(x, y));
        }
    }
    QVERIFY(buttonDiffers);
    QVERIFY(stateDiffers);
}

void WalletRowsTest::buttonHitAreas_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<Button>("expected");
    // A row 900 wide at y 98: the lock button covers x 741 to 890, the
    // import button 565 to 714, y 107 to 136.
    QTest::newRow("import, centre") << QPoint(640, 122) << Button::import;
    QTest::newRow("import, top left pixel") << QPoint(565, 107) << Button::import;
    QTest::newRow("import, bottom right pixel") << QPoint(714, 136) << Button::import;
    QTest::newRow("left of import") << QPoint(564, 122) << Button::none;
    QTest::newRow("between the buttons") << QPoint(715, 122) << Button::none;
    QTest::newRow("between the buttons, last pixel") << QPoint(740, 122) << Button::none;
    QTest::newRow("lock, first pixel") << QPoint(741, 122) << Button::lock;
    QTest::newRow("lock, bottom right pixel") << QPoint(890, 136) << Button::lock;
    QTest::newRow("right margin") << QPoint(891, 122) << Button::none;
    QTest::newRow("above the lock button") << QPoint(800, 106) << Button::none;
    QTest::newRow("below the lock button") << QPoint(800, 137) << Button::none;
    QTest::newRow("name") << QPoint(60, 122) << Button::none;
    QTest::newRow("marker") << QPoint(18, 122) << Button::none;
}

void WalletRowsTest::buttonHitAreas()
{
    QFETCH(QPoint, point);
    QFETCH(Button, expected);
    // The row starts two row heights down, at 98, so a hit test that ignored the rectangle's own
    // top would fail. No view is needed, as the function works from the rectangle and the point
    // alone.
    QCOMPARE(WalletRowDelegate::buttonAt(QRect(0, 98, 900, rowHeight), point), expected);
}

void WalletRowsTest::mouseClicks_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<Button>("pressOn");
    QTest::addColumn<Button>("releaseOn");
    QTest::addColumn<Qt::MouseButton>("mouseButton");
    QTest::addColumn<QStringList>("clicks");
    QTest::newRow("import") << 0 << Button::import << Button::import << Qt::LeftButton << QStringList {"import 0"};
    QTest::newRow("lock of the second row")
        << 1 << Button::lock << Button::lock << Qt::LeftButton << QStringList {"lock 1"};
    QTest::newRow("pressed on import, released on lock")
        << 0 << Button::import << Button::lock << Qt::LeftButton << QStringList();
    QTest::newRow("pressed on lock, released off it")
        << 0 << Button::lock << Button::none << Qt::LeftButton << QStringList();
    QTest::newRow("pressed beside, released on import")
        << 0 << Button::none << Button::import << Qt::LeftButton << QStringList();
    // Pressed and released on the same button, so only the choice of mouse button keeps this from
    // being a click.
    QTest::newRow("right button") << 0 << Button::lock << Button::lock << Qt::RightButton << QStringList();
}

// A click is a press and a release of the left button on the same button,
// and the row it is on becomes the current one.
void WalletRowsTest::mouseClicks()
{
    QFETCH(int, row);
    QFETCH(Button, pressOn);
    QFETCH(Button, releaseOn);
    QFETCH(Qt::MouseButton, mouseButton);
    QFETCH(QStringList, clicks);
    ShownList list({{"alpha", true}, {"beta", false}});
    QVERIFY(QTest::qWaitForWindowExposed(&list.view));
    QSignalSpy imports(list.delegate, &WalletRowDelegate::importClicked);
    QSignalSpy locks(list.delegate, &WalletRowDelegate::lockClicked);
    // For none, it picks a point 100 pixels left of the import button's centre. A button reaches
    // 75 pixels from its centre, so the point lies about 25 pixels clear of it while staying in
    // the same row.
    auto at = [&](Button which) {
        return which == Button::none ? list.centreOf(row, Button::import) - QPoint(100, 0) : list.centreOf(row, which);
    };
    QTest::mousePress(list.view.viewport(), mouseButton, Qt::NoModifier, at(pressOn));
    QTest::mouseRelease(list.view.viewport(), mouseButton, Qt::NoModifier, at(releaseOn));
    QCOMPARE(clicksSeen(imports, locks), clicks);
    // Holds for left presses that click nothing as well: pressing beside the buttons still selects
    // the row. The right button is left out, so nothing is promised about it.
    if (mouseButton == Qt::LeftButton)
        QCOMPARE(list.view.currentIndex().row(), row);
}

void WalletRowsTest::keysPressTheFocusedButton_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QStringList>("clicks");
    // With no arrow pressed first, the key goes to import, the button a new delegate starts on.
    QTest::newRow("space") << QList<int> {Qt::Key_Space} << QStringList {"import 0"};
    QTest::newRow("right, return") << QList<int> {Qt::Key_Right, Qt::Key_Return} << QStringList {"lock 0"};
    QTest::newRow("down, right, enter") << QList<int> {Qt::Key_Down, Qt::Key_Right, Qt::Key_Enter}
                                        << QStringList {"lock 1"};
    QTest::newRow("right, left, space") << QList<int> {Qt::Key_Right, Qt::Key_Left, Qt::Key_Space}
                                        << QStringList {"import 0"};
    // Right moves to the lock button of row 0 and Down to row 1; Space then reports lock 1, so the
    // focused button is kept when the current row changes.
    QTest::newRow("the focus stays on its button from row to row")
        << QList<int> {Qt::Key_Right, Qt::Key_Down, Qt::Key_Space} << QStringList {"lock 1"};
    QTest::newRow("arrows alone press nothing") << QList<int> {Qt::Key_Right, Qt::Key_Down} << QStringList();
}

void WalletRowsTest::keysPressTheFocusedButton()
{
    QFETCH(QList<int>, keys);
    QFETCH(QStringList, clicks);
    ShownList list({{"alpha", true}, {"beta", false}});
    QVERIFY(QTest::qWaitForWindowExposed(&list.view));
    // The keys act on the current row, so one must be set before the first key; Down then leads to
    // row 1.
    list.view.setCurrentIndex(list.model->index(0, 0));
    QSignalSpy imports(list.delegate, &WalletRowDelegate::importClicked);
    QSignalSpy locks(list.delegate, &WalletRowDelegate::lockClicked);
    for (int key : keys)
        QTest::keyClick(&list.view, Qt::Key(key));
    QCOMPARE(clicksSeen(imports, locks), clicks);
    // A modifier makes the key the view's again.
    QTest::keyClick(&list.view, Qt::Key_Space, Qt::ControlModifier);
    // Comparing with the same list again shows that Ctrl+Space added no click, whichever row and
    // button the earlier keys ended on.
    QCOMPARE(clicksSeen(imports, locks), clicks);
}

// However long a name, every row is as wide as the list and its buttons
// stay in view: nothing scrolls sideways.
void WalletRowsTest::rowsSpanTheListWhateverTheNames()
{
    ShownList list({{"alpha", true}, {longName, false}, {"b", true}});
    QVERIFY(QTest::qWaitForWindowExposed(&list.view));
    // Taken from the viewport and not from the 900 set on the view, because a frame around the
    // list may use some of that width.
    const int width = list.view.viewport()->width();
    for (int row = 0; row < list.model->rowCount(); ++row) {
        const QRect rect = list.view.visualRect(list.model->index(row, 0));
        // Rows must follow each other without gaps, at y 0, 49 and 98, and the long name in the
        // second must not widen any of them.
        QCOMPARE(rect, QRect(0, row * rowHeight, width, rowHeight));
        QCOMPARE(list.view.indexAt(list.centreOf(row, Button::lock)).row(), row);
    }
    QVERIFY(!list.view.horizontalScrollBar()->isVisible());
}

// Creates the application object that the widgets need and runs the test class. The moc file is
// included after it because a Q_OBJECT class declared in a source file needs its generated code
// compiled in the same place.
QTEST_MAIN(WalletRowsTest)

#include "WalletRowsTest.moc"
