#include "support/PageShots.h"

#include "ui/MainWindow.h"

#include <QDir>
#include <QPixmap>
#include <QTabWidget>
#include <QTest>

const QStringList pageShotNames = {"wallet", "account", "push", "table", "checker", "settings", "multisig"};

QStringList writePageShots(MainWindow* window, QSize size, const QString& folder)
{
    window->resize(size);
    auto* tabs = window->findChild<QTabWidget*>("tabWidget");
    QStringList written;
    for (int tab = 0; tab < pageShotNames.size(); ++tab) {
        tabs->setCurrentIndex(tab);
        // Layouts settle, and text is coloured, from the event loop.
        QTest::qWait(50);
        const QString file = QDir(folder).filePath(
            QStringLiteral("%1-%2x%3.png").arg(pageShotNames[tab]).arg(size.width()).arg(size.height()));
        if (window->grab().save(file))
            written << file;
    }
    return written;
}
