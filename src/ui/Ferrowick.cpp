#include "ui/Ferrowick.h"

#include "Wallet/DataFolderLock.h"
#include "ui/ErrorBox.h"
#include "ui/MainWindow.h"
#include "ui/Settings.h"

#include <QApplication>
#include <QDir>
#include <QSettings>

int runFerrowick(QApplication& app)
{
    // Taken before anything in the folder is read; a second process leaves it untouched.
    const QString dataFolder = QDir::currentPath() + "/data";
    DataFolderLock lock(dataFolder);
    const DataFolderLock::Result taken = lock.acquire();
    if (taken.status == DataFolderLock::Status::Held) {
        showErrorBox(QMessageBox::Critical,
            "The data folder " + dataFolder + " is in use by " + taken.reason +
                ". Close that Ferrowick first: two working on the same wallets would lose keys.");
        return 1;
    }
    installWalletMessageHook();
    Settings settings;
    loadSettings(openSettings().get(), settings);

    // The Settings page copies the loaded values when the window builds it,
    // so the settings must be read first.
    MainWindow window(settings);
    window.showMaximized();
    return app.exec();
}
