#pragma once

#include <QtGlobal>

#include <memory>

class EOSWalletManager;
class MainWindow;
class QWidget;
struct Settings;

// The settings every test window is given.
Settings& testSettings();

// Points the pages of every test window at a loopback port, a node whose
// chain id no chain has seen.
void pointAt(quint16 port);

// Clicks the tab that holds the page named tab, as the user does before a
// job: only a page on screen lays its text out.
void showTab(QWidget* root, const char* tab);

// A shown main window on testSettings() and the wallets, which must outlive it.
class JobWindow {
public:
    explicit JobWindow(EOSWalletManager& wallets);
    ~JobWindow();
    JobWindow(const JobWindow&) = delete;
    JobWindow& operator=(const JobWindow&) = delete;

    const std::unique_ptr<MainWindow> window;
};
