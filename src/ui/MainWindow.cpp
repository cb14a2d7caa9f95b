#include "ui/MainWindow.h"
#include "ui_MainWindow.h"

#include "Wallet/EOSWalletManager.h"
#include "ui/AboutFrame.h"
#include "ui/AccountFrame.h"
#include "ui/ChainBar.h"
#include "ui/ChainSwitch.h"
#include "ui/CheckerFrame.h"
#include "ui/CustomTabStyle.h"
#include "ui/DeployFrame.h"
#include "ui/ErrorBox.h"
#include "ui/MultisigFrame.h"
#include "ui/MultisigStyle.h"
#include "ui/OutputFrame.h"
#include "ui/PushFrame.h"
#include "ui/Settings.h"
#include "ui/SettingsFrame.h"
#include "ui/TableFrame.h"
#include "ui/WalletFrame.h"
#include "ui/WindowStyle.h"

#include <QDir>
#include <QHBoxLayout>
#include <QScreen>
#include <QTabBar>
#include <QVBoxLayout>

MainWindow::MainWindow(Settings& settings, EOSWalletManager& wallets, QWidget* parent)
    : QMainWindow(parent)
    , ui(new Ui_MainWindow)
    , settings(settings)
    , wallets(wallets)
{
    ui->setupUi(this);
    abiPins.useFile(QDir(settings.dataFolder).filePath(AbiPins::fileName));
    setStyleSheet(windowStyleSheet());
    ui->tabWidget->setTabPosition(QTabWidget::West);
    // The style goes on the tab bar alone; built without a base style it wraps
    // the application's default one. The bar does not own it, the window does.
    // The window's style sheet must hold no rule for the tabs themselves: the
    // style sheet engine would then draw those tabs and bypass this style.
    auto* tabStyle = new CustomTabStyle;
    tabStyle->setParent(this);
    ui->tabWidget->tabBar()->setStyle(tabStyle);
    buildChainBar();
    InitUI();
}

// Under the pages, right of the column of tabs and the About panel below it.
void MainWindow::buildChainBar()
{
    chainSwitch = new ChainSwitch(settings, this);
    chainBar = new ChainBar(*chainSwitch, centralWidget());
    // In the window's margins, its bottom one and part of the top one: the
    // pages keep all the height they had.
    chainBar->setContentsMargins(ui->tabWidget->tabBar()->sizeHint().width(), 0, 0, 0);
    const QMargins margins = ui->gridLayout->contentsMargins();
    const int room = margins.top() + margins.bottom();
    chainBar->setFixedHeight(ChainBar::height);
    ui->gridLayout->setVerticalSpacing(0);
    ui->gridLayout->setContentsMargins(margins.left(), room - ChainBar::height, margins.right(), 0);
    ui->gridLayout->addWidget(chainBar, 1, 0);
    chainIds.onRead([this](const NodeAddress& node, const TypeChainId& id) { chainSwitch->recordChainId(node, id); });
    connect(chainSwitch, &ChainSwitch::changed, this, &MainWindow::showChain);
    // Shown once the job that recorded a chain id has gone on.
    connect(
        chainSwitch, &ChainSwitch::notSaved, this,
        [](const QString& why) {
            showErrorBox(QMessageBox::Warning, why + " The settings are used until Ferrowick closes.");
        },
        Qt::QueuedConnection);
    showChain();
}

void MainWindow::showChain()
{
    setWindowTitle("Ferrowick — " + settings.chain().name);
    chainIds.setPins(chainSwitch->pins());
}

MainWindow::~MainWindow() = default;

// Only the page on show at start is built here: the others cost start-up
// time and memory that a user who never opens them need not pay.
void MainWindow::InitUI()
{
    page(ui->tabWidget->currentIndex());
    aboutFrame = new AboutFrame(this);
    updateAbout();
}

QWidget* MainWindow::page(int tab)
{
    static constexpr std::array<void (MainWindow::*)(QWidget*), tabCount> builders {&MainWindow::buildWalletPage,
        &MainWindow::buildAccountPage, &MainWindow::buildPushPage, &MainWindow::buildDeployPage,
        &MainWindow::buildTablePage, &MainWindow::buildCheckerPage, &MainWindow::buildSettingsPage,
        &MainWindow::buildMultisigPage};
    QWidget* widget = ui->tabWidget->widget(tab);
    if (widget && !built[size_t(tab)]) {
        built[size_t(tab)] = true;
        (this->*builders[size_t(tab)])(widget);
        // A layout shows the widgets added to an open tab only from the event
        // loop; shown now, the page is whole on the first paint and grab.
        if (widget->isVisible()) {
            for (QWidget* child : widget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                child->show();
        }
    }
    return widget;
}

AccountFrame* MainWindow::accountFrame()
{
    page(accountTab);
    return accountPage;
}

OutputFrame* MainWindow::outputFrame()
{
    page(pushTab);
    return outputPanel;
}

void MainWindow::buildWalletPage(QWidget* tab)
{
    auto* layout = new QHBoxLayout(tab);
    layout->addWidget(new WalletFrame(wallets, tab));
}

void MainWindow::buildAccountPage(QWidget* tab)
{
    tab->setStyleSheet(accountPageStyleSheet());
    accountPage = new AccountFrame(settings, wallets, tab);
    accountPage->shareAbiCache(&abiCache);
    accountPage->shareChainIds(&chainIds);
    accountPage->shareAbiPins(&abiPins);
    auto* layout = new QVBoxLayout(tab);
    // Its sub-tabs have margins of their own; the create-account form and
    // its panel need the width.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(accountPage);
}

void MainWindow::buildPushPage(QWidget* tab)
{
    tab->setStyleSheet(pushPageStyleSheet());
    outputPanel = new OutputFrame(tab);
    auto* layout = new QHBoxLayout(tab);
    auto* pushFrame = new PushFrame(settings, wallets, outputPanel, tab);
    pushFrame->job().setAbiCache(&abiCache);
    pushFrame->job().setChainIds(&chainIds);
    pushFrame->job().setAbiPins(&abiPins);
    layout->addWidget(pushFrame);
    layout->addWidget(outputPanel);
    pushPage = pushFrame;
    // The form takes what its inputs need and the panel, whose JSON is the
    // wider read, the rest.
    pushFrame->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    layout->setStretchFactor(outputPanel, 1);
}

void MainWindow::buildDeployPage(QWidget* tab)
{
    tab->setStyleSheet(deployPageStyleSheet());
    auto* panel = new OutputFrame(tab);
    auto* deployFrame = new DeployFrame(settings, wallets, panel, tab);
    deployFrame->job().setAbiCache(&abiCache);
    deployFrame->job().setChainIds(&chainIds);
    deployFrame->job().setAbiPins(&abiPins);
    auto* layout = new QHBoxLayout(tab);
    layout->addWidget(deployFrame);
    layout->addWidget(panel);
    deployFrame->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    layout->setStretchFactor(panel, 1);
}

void MainWindow::buildTablePage(QWidget* tab)
{
    tab->setStyleSheet(tablePageStyleSheet());
    auto* layout = new QHBoxLayout(tab);
    layout->addWidget(new TableFrame(settings, tab));
}

void MainWindow::buildCheckerPage(QWidget* tab)
{
    tab->setStyleSheet(checkerPageStyleSheet());
    auto* layout = new QHBoxLayout(tab);
    layout->addWidget(new CheckerFrame(settings, tab));
}

void MainWindow::buildSettingsPage(QWidget* tab)
{
    tab->setStyleSheet(settingsPageStyleSheet());
    auto* layout = new QHBoxLayout(tab);
    layout->addWidget(new SettingsFrame(settings, tab, chainSwitch));
}

// Beside an Output panel of its own, as the Push page, whose actions it
// proposes.
void MainWindow::buildMultisigPage(QWidget* tab)
{
    tab->setStyleSheet(pushPageStyleSheet() + multisigPageStyleSheet());
    auto* panel = new OutputFrame(tab);
    auto* multisig = new MultisigFrame(
        settings, wallets, panel,
        [this] {
            page(pushTab);
            return pushPage->gatheredActions();
        },
        tab);
    multisig->share(&abiCache, &chainIds, &abiPins);
    auto* layout = new QHBoxLayout(tab);
    layout->addWidget(multisig);
    layout->addWidget(panel);
    multisig->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    layout->setStretchFactor(panel, 1);
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateAbout();
}

// At the bottom of the window, but never over the column of tabs: a
// window too short for both cuts the panel off instead.
void MainWindow::updateAbout()
{
    if (!aboutFrame)
        return;
    const QTabBar* tabs = ui->tabWidget->tabBar();
    const int belowTabs = tabs->mapTo(this, QPoint(0, tabs->sizeHint().height())).y();
    aboutFrame->move(0, qMax(belowTabs, height() - aboutFrame->height() - 1));
}

void MainWindow::showOnScreen()
{
    const QSize screen = this->screen()->availableGeometry().size();
    const QTabBar* tabs = ui->tabWidget->tabBar();
    // Room for the tabs and the About panel below them, and for the pages.
    const int tabsAndAbout = centralWidget()->layout()->contentsMargins().top() + tabs->sizeHint().height() +
        (aboutFrame ? aboutFrame->height() + 1 : 0);
    const QSize wanted = minimumSizeHint().expandedTo(QSize(0, tabsAndAbout));
    setMinimumSize(wanted.boundedTo(screen));
    resize(screen);
    showMaximized();
    // The frame around the window, known once it is shown, takes its share
    // of the screen too.
    const QSize frame = frameGeometry().size() - size();
    setMinimumSize(minimumSize().boundedTo(screen - frame));
}

void MainWindow::on_tabWidget_tabBarClicked(int index)
{
    // The click comes before the tab opens: the page may not be built yet.
    if (index == accountTab)
        accountFrame()->refreshCreateAccountFrame();
}

void MainWindow::on_tabWidget_currentChanged(int index)
{
    page(index);
}
