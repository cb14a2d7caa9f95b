#include "ui/MainWindow.h"
#include "ui_MainWindow.h"

#include "ui/AboutFrame.h"
#include "ui/AccountFrame.h"
#include "ui/CheckerFrame.h"
#include "ui/CustomTabStyle.h"
#include "ui/OutputFrame.h"
#include "ui/PushFrame.h"
#include "ui/SettingsFrame.h"
#include "ui/TableFrame.h"
#include "ui/WalletFrame.h"

#include <QHBoxLayout>
#include <QTabBar>
#include <QVBoxLayout>

namespace {
constexpr int accountTabIndex = 1;
}

MainWindow::MainWindow(Settings& settings, QWidget* parent)
    : QMainWindow(parent)
    , ui(new Ui_MainWindow)
{
    ui->setupUi(this);
    ui->tabWidget->setTabPosition(QTabWidget::West);
    // The style goes on the tab bar alone; built without a base style it wraps
    // the application's default one. The bar does not own it, the window does.
    // The tab widget's style sheet must hold no rule for the tabs themselves:
    // the style sheet engine would then draw those tabs and bypass this style.
    auto* tabStyle = new CustomTabStyle;
    tabStyle->setParent(this);
    ui->tabWidget->tabBar()->setStyle(tabStyle);
    InitUI(settings);
}

MainWindow::~MainWindow() = default;

void MainWindow::InitUI(Settings& settings)
{
    auto* walletLayout = new QHBoxLayout(ui->tabWallet);
    walletLayout->addWidget(new WalletFrame(ui->tabWallet));

    accountFrame = new AccountFrame(settings, ui->tabAccount);
    accountFrame->shareAbiCache(&abiCache);
    auto* accountLayout = new QVBoxLayout(ui->tabAccount);
    accountLayout->addWidget(accountFrame);

    outputFrame = new OutputFrame(ui->tabPush);
    auto* pushLayout = new QHBoxLayout(ui->tabPush);
    auto* pushFrame = new PushFrame(settings, outputFrame, ui->tabPush);
    pushFrame->job().setAbiCache(&abiCache);
    pushLayout->addWidget(pushFrame);
    pushLayout->addWidget(outputFrame);
    pushLayout->setStretchFactor(pushFrame, 1);
    pushLayout->setStretchFactor(outputFrame, 4);

    auto* tableLayout = new QHBoxLayout(ui->tabGetTable);
    tableLayout->addWidget(new TableFrame(settings, ui->tabGetTable));

    auto* checkerLayout = new QHBoxLayout(ui->tabChecker);
    checkerLayout->addWidget(new CheckerFrame(settings, ui->tabChecker));

    auto* settingsLayout = new QHBoxLayout(ui->tabSettings);
    settingsLayout->addWidget(new SettingsFrame(settings, ui->tabSettings));

    aboutFrame = new AboutFrame(this);
    updateAbout();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateAbout();
}

void MainWindow::updateAbout()
{
    if (aboutFrame)
        aboutFrame->move(0, height() - aboutFrame->height() - 1);
}

void MainWindow::on_tabWidget_tabBarClicked(int index)
{
    if (index == accountTabIndex && accountFrame)
        accountFrame->refreshCreateAccountFrame();
}
