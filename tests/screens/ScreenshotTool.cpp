// Writes a picture of each page of the window at a laptop's size and a
// desktop's into the folder given, after a real push against the simulated
// node, for the README; the Deploy page's against today's node, after a
// contract was set on a new account; the Multisig page's there too, after a
// proposal of the pushed actions was listed and reviewed, and the Push
// page's after a dry run there, and the Settings page's after a second,
// pinned chain was added; and at the laptop's size a key pair made on the
// Wallet page, an account created with typed keys, and the keys dialog.
// scripts/screenshot runs it.
#include "Crypto/PublicKeyText.h"
#include "support/DevKeys.h"
#include "support/DevNode.h"
#include "support/JobFixture.h"
#include "support/ModalScript.h"
#include "support/PageShots.h"
#include "support/RealDeploy.h"
#include "support/RealProposal.h"
#include "support/RealPush.h"
#include "support/WidgetText.h"
#include "ui/CreateAccountFrame.h"
#include "ui/KeysUnlockedDialog.h"
#include "ui/MainWindow.h"
#include "ui/Settings.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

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

bool save(QWidget* widget, const QString& folder, const QString& name)
{
    QTest::qWait(50);
    const QString file = QDir(folder).filePath(name);
    if (!widget->grab().save(file))
        return false;
    std::printf("wrote %s\n", qPrintable(file));
    return true;
}

// A wallet "keys" made on the page and
// a key pair made in it; its public key, empty when none was shown.
QString newKeyPairShot(MainWindow* window, const QString& folder)
{
    window->findChild<QTabWidget*>("tabWidget")->setCurrentIndex(MainWindow::walletTab);
    QWidget* page = window->page(MainWindow::walletTab);
    // The caller's script closes the password dialog.
    page->findChild<QLineEdit*>("lineEditWalletName")->setText("keys");
    QTest::mouseClick(page->findChild<QPushButton*>("pushButtonCreateAccount"), Qt::LeftButton);
    auto* list = page->findChild<QListView*>("listViewWallets");
    const QModelIndexList row =
        list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, "keys", 1, Qt::MatchExactly);
    list->setCurrentIndex(row.value(0));
    QTest::mouseClick(page->findChild<QPushButton*>("pushButtonCreateKeyPair"), Qt::LeftButton);
    const QString publicKey = page->findChild<QLineEdit*>("lineEditNewPublicKey")->text();
    return !publicKey.isEmpty() && save(window, folder, "wallet-new-key-954x740.png") ? publicKey : QString();
}

// An account created with the new key, in its K1 text, as owner and the
// development key as active.
bool typedKeysShot(MainWindow* window, const QString& owner, const QString& folder)
{
    auto* tabs = window->findChild<QTabWidget*>("tabWidget");
    tabs->setCurrentIndex(MainWindow::accountTab);
    window->page(MainWindow::accountTab)->findChild<QTabWidget*>("tabWidget")->setCurrentIndex(0);
    auto* page = window->findChild<CreateAccountFrame*>();
    page->initWallets();
    QTest::mouseClick(page->findChild<QRadioButton*>("radioButtonTypedKeys"), Qt::LeftButton);
    page->findChild<QLineEdit*>("lineEditCreatorName")->setText("eosio");
    page->findChild<QLineEdit*>("lineEditNewName")->setText("frank");
    page->findChild<QTextEdit*>("textEditOwnerKey")
        ->setPlainText(QString::fromStdString(k1_public_key_text(owner.toStdString())));
    page->findChild<QTextEdit*>("textEditActiveKey")->setPlainText(devPublicKey);
    auto* ok = page->findChild<QPushButton*>("pushButtonOk");
    QTest::mouseClick(ok, Qt::LeftButton);
    return QTest::qWaitFor([ok] { return ok->isEnabled(); }, 20000) &&
        save(window, folder, "account-typed-keys-954x740.png");
}

bool keysDialogShot(EOSWalletManager& wallets, const QString& folder)
{
    KeysUnlockedDialog dialog(wallets);
    dialog.show();
    return QTest::qWaitForWindowExposed(&dialog) && save(&dialog, folder, "wallet-keys.png");
}

// After the page pictures, in the same window.
bool keyPictures(JobFixture& fixture, const QString& folder)
{
    fixture.window()->resize(954, 740);
    // A box the pictures did not expect is closed, and named.
    ModalScript boxes;
    const QString publicKey = newKeyPairShot(fixture.window(), folder);
    if (publicKey.isEmpty() || !typedKeysShot(fixture.window(), publicKey, folder) ||
        !keysDialogShot(fixture.wallets, folder)) {
        std::fprintf(
            stderr, "a picture of the keys could not be taken: %s\n", qPrintable(boxes.unexpected().join('\n')));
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
    return keyPictures(fixture, folder);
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
