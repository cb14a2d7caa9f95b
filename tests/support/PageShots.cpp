/*
 * Sizes the main window, switches to a tab and saves what the window paints as a PNG. The tab
 * index picks both the page and the name, so the names must keep the order of the tabs.
 */
#include "support/PageShots.h"

#include "ui/MainWindow.h"

#include <QDir>
#include <QPixmap>
#include <QTabWidget>
#include <QTest>

const QStringList pageShotNames = {"wallet", "account", "push", "deploy", "table", "checker", "settings", "multisig"};

QString writePageShot(MainWindow* window, QSize size, const QString& folder, int tab)
{
    window->resize(size);
    window->findChild<QTabWidget*>("tabWidget")->setCurrentIndex(tab);
    // Layouts settle, and text is coloured, from the event loop.
    QTest::qWait(50);
    const QString file = QDir(folder).filePath(
        QStringLiteral("%1-%2x%3.png").arg(pageShotNames[tab]).arg(size.width()).arg(size.height()));
    // A failed save gives an empty text, which writePageShots leaves out of its list.
    return window->grab().save(file) ? file : QString();
}

QStringList writePageShots(MainWindow* window, QSize size, const QString& folder)
{
    QStringList written;
    for (int tab = 0; tab < pageShotNames.size(); ++tab) {
        const QString file = writePageShot(window, size, folder, tab);
        if (!file.isEmpty())
            written << file;
    }
    return written;
}
