#include "Wallet/EOSWalletManager.h"
#include "support/DevNode.h"
#include "support/RealPush.h"
#include "support/ScratchWorkingDir.h"
#include "support/WidgetText.h"
#include "ui/MainWindow.h"
#include "ui/Settings.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QtTest>

#include <memory>

namespace {

const QString idA(64, 'a');
const QString idB(64, 'b');

} // namespace

// Two chains, each a simulated node with a chain id of its own, in the
// window as a user works with them: the Settings page names and adds them,
// the chain bar switches in one click, the title and the bar say which is in
// use, and a pinned chain refuses a node of the other before signing.
class ChainsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void addAndSwitchInOneClick();
    void nodeOfAnotherChain_data();
    void nodeOfAnotherChain();
    void firstPushRecordsTheChainId();

private:
    QWidget* settingsPage() const { return window->page(MainWindow::settingsTab); }
    // Types the chain's name, port and pin, clicks button and waits for the
    // node's get_info reply.
    void connectAs(const char* button, const QString& name, quint16 port, bool pinned);
    QString barText() const { return window->findChild<QLabel*>("labelChainInUse")->text(); }
    QSettings savedFile() const { return QSettings(folder->path("data/config.ini"), QSettings::IniFormat); }

    DevNode chainA;
    DevNode chainB;
    std::unique_ptr<ScratchWorkingDir> folder;
    std::unique_ptr<EOSWalletManager> wallets;
    Settings settings;
    std::unique_ptr<MainWindow> window;
};

void ChainsTest::initTestCase()
{
    QVERIFY2(chainA.start({"--chain-id", idA}), qPrintable(chainA.error()));
    QVERIFY2(chainB.start({"--chain-id", idB}), qPrintable(chainB.error()));
}

void ChainsTest::init()
{
    folder = std::make_unique<ScratchWorkingDir>();
    wallets = std::make_unique<EOSWalletManager>(folder->path("data"));
    settings = Settings();
    settings.dataFolder = folder->path("data");
    settings.base_url = "127.0.0.1";
    settings.url_port = QString::number(chainA.port());
    window = std::make_unique<MainWindow>(settings, *wallets);
    window->show();
}

void ChainsTest::cleanup()
{
    window.reset();
    wallets.reset();
    folder.reset();
}

void ChainsTest::connectAs(const char* button, const QString& name, quint16 port, bool pinned)
{
    QWidget* page = settingsPage();
    typeInto(page, "lineEditChainName", name);
    typeInto(page, "lineEditPort", QString::number(port));
    page->findChild<QCheckBox*>("checkBoxPinned")->setChecked(pinned);
    auto* output = page->findChild<QPlainTextEdit*>("textEditOutput");
    output->clear();
    auto* connect = page->findChild<QPushButton*>("pushButtonConnect");
    QTest::mouseClick(page->findChild<QPushButton*>(button), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return !output->toPlainText().isEmpty() && connect->isEnabled(); }, 20000));
}

// The first CONNECT names the chain in use and reads its id; Add chain saves
// the typed address as a second chain, in use at once; one click on the
// bar's button goes back, and every page's requests go to that chain's node.
void ChainsTest::addAndSwitchInOneClick()
{
    connectAs("pushButtonConnect", "Local", chainA.port(), false);
    QCOMPARE(window->windowTitle(), QString("Ferrowick — Local"));
    QVERIFY2(plainText(settingsPage(), "textEditOutput").contains(idA), "the reply of chain A");
    QCOMPARE(settings.chain().chainId, idA);

    connectAs("pushButtonAddChain", "Second", chainB.port(), true);
    QCOMPARE(window->windowTitle(), QString("Ferrowick — Second"));
    QCOMPARE(settings.node().port, QString::number(chainB.port()));
    QCOMPARE(barText(), QString("127.0.0.1:%1 · chain id bbbbbb… · pinned").arg(chainB.port()));
    QCOMPARE(settings.chains.size(), 2);
    QCOMPARE(settings.chains[0].url_port, QString::number(chainA.port()));

    QList<QPushButton*> buttons;
    for (QPushButton* button : window->findChildren<QPushButton*>("chainButton")) {
        if (button->isVisible())
            buttons << button;
    }
    QCOMPARE(buttons.size(), 2);
    QCOMPARE(buttons[0]->text(), QString("Local"));
    QVERIFY(buttons[1]->isChecked());
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    QCOMPARE(window->windowTitle(), QString("Ferrowick — Local"));
    QCOMPARE(settings.node().port, QString::number(chainA.port()));
    QCOMPARE(settingsPage()->findChild<QLineEdit*>("lineEditPort")->text(), QString::number(chainA.port()));
    QCOMPARE(settingsPage()->findChild<QLineEdit*>("lineEditChainName")->text(), QString("Local"));
    QCOMPARE(barText(), QString("127.0.0.1:%1 · chain id aaaaaa…").arg(chainA.port()));
    QCOMPARE(savedFile().value("Network/port").toString(), QString::number(chainA.port()));
    QCOMPARE(savedFile().value("Chains/current").toString(), QString("Local"));
}

void ChainsTest::nodeOfAnotherChain_data()
{
    QTest::addColumn<bool>("pinned");
    QTest::newRow("pinned") << true;
    QTest::newRow("not pinned") << false;
}

// The chain's address comes to reach a node of the other chain: pinned, the
// push ends at get_info naming both ids, nothing signed; unpinned, the node
// is one no job of this window has met, so the push goes to it.
void ChainsTest::nodeOfAnotherChain()
{
    QFETCH(bool, pinned);
    connectAs("pushButtonConnect", "Local", chainA.port(), pinned);
    connectAs("pushButtonConnect", "Local", chainB.port(), pinned);
    QCOMPARE(settings.chain().chainId, idA);
    // CONNECT says so before any job is tried.
    const QString said = settingsPage()->findChild<QLabel*>("statusLine")->text();
    const QString expected = QString("This node names chain id %1, not %2, which \"Local\" saw first; %3.")
                                 .arg(idB, idA,
                                     pinned ? "the chain is pinned, so nothing is signed for this node"
                                            : "pin the chain to refuse such a node before signing");
    QVERIFY2(said.startsWith(expected), qPrintable(said));

    QString error;
    const bool pushed = realPush(window.get(), *wallets, &error);
    if (!pinned) {
        QVERIFY2(pushed, qPrintable(error));
        return;
    }
    QVERIFY(!pushed);
    QCOMPARE(error,
        QString("get_info failed: The node at http://127.0.0.1:%1 names chain id %2, but the chain \"Local\" is "
                "pinned to chain id %3. Nothing was signed.")
            .arg(chainB.port())
            .arg(idB, idA));
}

// No CONNECT first: the push's own get_info gives the chain its id, kept in
// config.ini.
void ChainsTest::firstPushRecordsTheChainId()
{
    QString error;
    QVERIFY2(realPush(window.get(), *wallets, &error), qPrintable(error));
    QCOMPARE(settings.chain().chainId, idA);
    QCOMPARE(savedFile().value("Chains/1/chain_id").toString(), idA);
    QVERIFY2(barText().contains("chain id aaaaaa…"), qPrintable(barText()));
}

QTEST_MAIN(ChainsTest)
#include "ChainsTest.moc"
