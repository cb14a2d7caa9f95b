#include "ui/Ferrowick.h"

#include "ui/ErrorBox.h"
#include "ui/MainWindow.h"
#include "ui/Settings.h"

#include <QApplication>
#include <QSettings>

int runFerrowick(QApplication& app)
{
    installWalletMessageHook();
    Settings settings;
    loadSettings(openSettings().get(), settings);

    // The Settings page copies the loaded values when the window builds it,
    // so the settings must be read first.
    MainWindow window(settings);
    window.showMaximized();
    return app.exec();
}
