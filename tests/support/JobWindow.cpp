/*
 * Builds and drives a main window on settings that are shared by the whole test process.
 */
#include "support/JobWindow.h"

#include "ui/MainWindow.h"
#include "ui/Settings.h"

#include <QTabBar>
#include <QTabWidget>
#include <QTest>

Settings& testSettings()
{
    static Settings settings;
    return settings;
}

void pointAt(quint16 port)
{
    testSettings().base_url = "127.0.0.1";
    testSettings().url_port = QString::number(port);
    // Each node a test starts is a chain of its own, its id not yet seen.
    for (ChainEntry& chain : testSettings().chains)
        chain.chainId.clear();
}

void showTab(QWidget* root, const char* tab)
{
    QWidget* page = root->findChild<QWidget*>(tab);
    if (!page)
        qFatal("no tab %s", tab);
    // QTabWidget keeps its pages in an inner stacked widget, so the tab widget is the page's
    // grandparent.
    auto* tabWidget = qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget());
    QTabBar* bar = tabWidget->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(tabWidget->indexOf(page)).center());
}

JobWindow::JobWindow(EOSWalletManager& wallets)
    : window(std::make_unique<MainWindow>(testSettings(), wallets))
{
    window->show();
}

// Defined here, where MainWindow is a complete type, as unique_ptr needs to delete it.
JobWindow::~JobWindow() = default;
