// Writes a picture of each page of the window at a laptop's size and a
// desktop's into the folder given, after a real push against the simulated
// node, for the README; the Deploy page's against today's node, after a
// contract was set on a new account; the Multisig page's there too, after a
// proposal of the pushed actions was listed and reviewed, and the Push
// page's after a dry run there, and the Settings page's after a second,
// pinned chain was added. scripts/screenshot runs it.
#include "support/DevNode.h"
#include "support/JobFixture.h"
#include "support/PageShots.h"
#include "support/RealDeploy.h"
#include "support/RealProposal.h"
#include "support/RealPush.h"
#include "support/WidgetText.h"
#include "ui/MainWindow.h"
#include "ui/Settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <cstdio>

namespace {

const QSize sizes[] = {QSize(954, 740), QSize(1600, 1000)};

bool pushed(JobFixture& fixture, const QStringList& nodeOptions)
{
    if (!fixture.startNode(nodeOptions)) {
        std::fprintf(stderr, "the simulated node did not start: %s\n", qPrintable(fixture.error()));
        return false;
    }
    // The simulated node as the first chain a user has, by its name.
    ChainEntry local;
    local.name = "Local";
    testSettings().chains = {local};
    fixture.openWindow();
    QString error;
    if (!QTest::qWaitForWindowExposed(fixture.window()) || !realPush(fixture.window(), fixture.wallets, &error)) {
        std::fprintf(stderr, "the push failed: %s\n", qPrintable(error));
        return false;
    }
    return true;
}

bool everyPage(const QString& folder)
{
    JobFixture fixture;
    if (!pushed(fixture, {}))
        return false;
    QString error;
    if (!realQueries(fixture.window(), &error)) {
        std::fprintf(stderr, "a query failed: %s\n", qPrintable(error));
        return false;
    }
    for (QSize size : sizes) {
        for (const QString& file : writePageShots(fixture.window(), size, folder))
            std::printf("wrote %s\n", qPrintable(file));
    }
    return true;
}

// Against today's node, so that the page shows the account's RAM.
bool deployPage(const QString& folder)
{
    JobFixture fixture;
    if (!pushed(fixture, {"--profile", "today"}))
        return false;
    QString error;
    if (!realDeploy(fixture.window(), fixture.wallets, true, &error)) {
        std::fprintf(stderr, "the deploy failed: %s\n", qPrintable(error));
        return false;
    }
    for (QSize size : sizes)
        std::printf("wrote %s\n", qPrintable(writePageShot(fixture.window(), size, folder, MainWindow::deployTab)));
    return true;
}

bool multisigPage(const QString& folder)
{
    JobFixture fixture;
    if (!pushed(fixture, {"--profile", "today"}))
        return false;
    QString error;
    if (!realProposal(fixture.window(), "payout", &error)) {
        std::fprintf(stderr, "the proposal failed: %s\n", qPrintable(error));
        return false;
    }
    for (QSize size : sizes)
        std::printf("wrote %s\n", qPrintable(writePageShot(fixture.window(), size, folder, MainWindow::multisigTab)));
    return true;
}

bool dryRunPicture(const QString& folder)
{
    JobFixture fixture;
    if (!fixture.startNode({"--profile", "today"})) {
        std::fprintf(stderr, "the simulated node did not start: %s\n", qPrintable(fixture.error()));
        return false;
    }
    fixture.openWindow();
    MainWindow* window = fixture.window();
    window->resize(sizes[0]);
    window->findChild<QTabWidget*>("tabWidget")->setCurrentIndex(MainWindow::pushTab);
    QString error;
    if (!QTest::qWaitForWindowExposed(window) || !realDryRun(window, &error)) {
        std::fprintf(stderr, "the dry run failed: %s\n", qPrintable(error));
        return false;
    }
    // Layouts settle, and text is coloured, from the event loop.
    QTest::qWait(50);
    const QString file = QDir(folder).filePath("push-dryrun-954x740.png");
    if (!window->grab().save(file))
        return false;
    std::printf("wrote %s\n", qPrintable(file));
    return true;
}

// A second simulated node, of another chain id, added on the Settings page
// as a pinned chain, which is then the one in use.
bool chainsPicture(const QString& folder)
{
    JobFixture fixture;
    if (!pushed(fixture, {}))
        return false;
    DevNode second;
    if (!second.start({"--chain-id", QString(64, 'b')})) {
        std::fprintf(stderr, "the second node did not start: %s\n", qPrintable(second.error()));
        return false;
    }
    MainWindow* window = fixture.window();
    window->resize(sizes[0]);
    window->findChild<QTabWidget*>("tabWidget")->setCurrentIndex(MainWindow::settingsTab);
    QWidget* page = window->page(MainWindow::settingsTab);
    typeInto(page, "lineEditChainName", "Second devnode");
    typeInto(page, "lineEditPort", QString::number(second.port()));
    page->findChild<QCheckBox*>("checkBoxPinned")->setChecked(true);
    auto* output = page->findChild<QPlainTextEdit*>("textEditOutput");
    QTest::mouseClick(page->findChild<QPushButton*>("pushButtonAddChain"), Qt::LeftButton);
    auto* connect = page->findChild<QPushButton*>("pushButtonConnect");
    if (!QTest::qWaitFor([&] { return !output->toPlainText().isEmpty() && connect->isEnabled(); }, 20000)) {
        std::fprintf(stderr, "the second node's get_info did not come\n");
        return false;
    }
    QTest::qWait(50);
    const QString file = QDir(folder).filePath("chains-954x740.png");
    if (!window->grab().save(file))
        return false;
    std::printf("wrote %s\n", qPrintable(file));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    return everyPage(folder) && deployPage(folder) && multisigPage(folder) && dryRunPicture(folder) &&
            chainsPicture(folder)
        ? 0
        : 1;
}
