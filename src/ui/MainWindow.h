#pragma once

#include "Jobs/AbiCache.h"
#include "Jobs/AbiPins.h"
#include "Jobs/ChainIds.h"

#include <QMainWindow>

#include <array>
#include <memory>

class AboutFrame;
class AccountFrame;
class ChainBar;
class ChainSwitch;
class EOSWalletManager;
class OutputFrame;
class PushFrame;
class QResizeEvent;
struct Settings;
class Ui_MainWindow;

// The one top-level window: a tab per page down the left edge and the About
// panel in the bottom-left corner. Only the first page is built with the
// window; every other page is built when its tab is first opened, or when
// something asks for it.
class MainWindow : public QMainWindow {
    Q_OBJECT

    std::unique_ptr<Ui_MainWindow> ui;

public:
    enum Tab { walletTab, accountTab, pushTab, deployTab, tableTab, checkerTab, settingsTab, multisigTab, tabCount };

    // The pages read and change the settings and use the wallets; both must
    // outlive the window.
    MainWindow(Settings& settings, EOSWalletManager& wallets, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The tab's widget, its page built first if it was not yet.
    QWidget* page(int tab);
    // The Account page and the Push tab's Output panel, built on first use.
    AccountFrame* accountFrame();
    OutputFrame* outputFrame();

    AboutFrame* aboutFrame = nullptr;

    void updateAbout();
    // Shown maximized, and as large as the screen leaves where no window
    // manager maximizes it; never smaller than the window's minimum, which
    // fits on that screen.
    void showOnScreen();

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void on_tabWidget_tabBarClicked(int index);
    void on_tabWidget_currentChanged(int index);

private:
    void InitUI();
    void buildWalletPage(QWidget* tab);
    void buildAccountPage(QWidget* tab);
    void buildPushPage(QWidget* tab);
    void buildDeployPage(QWidget* tab);
    void buildTablePage(QWidget* tab);
    void buildCheckerPage(QWidget* tab);
    void buildSettingsPage(QWidget* tab);
    void buildMultisigPage(QWidget* tab);
    // The title and the chain pins after the chain list or the one in use
    // changed.
    void showChain();
    void buildChainBar();

    Settings& settings;
    EOSWalletManager& wallets;
    std::array<bool, tabCount> built {};
    AccountFrame* accountPage = nullptr;
    OutputFrame* outputPanel = nullptr;
    PushFrame* pushPage = nullptr;

    // The contract ABIs read from the node, shared by the window's jobs.
    AbiCache abiCache;
    // The chain id each node named, shared by the window's signing jobs.
    ChainIds chainIds;
    // The ABI digests signed with, kept in the data folder across runs.
    AbiPins abiPins;
    // The chains of the settings and the one in use; children of the window.
    ChainSwitch* chainSwitch = nullptr;
    ChainBar* chainBar = nullptr;
};
