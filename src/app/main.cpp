#include "app/Config.h"
#include "ui/ErrorBox.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QSettings>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    installWalletMessageHook();
    QSettings* settings = openSettings();
    loadSettings(settings);

    // The Settings page copies the loaded values when the window builds it,
    // so the settings must be read first. The window lives until exit.
    MainWindow* window = new MainWindow(nullptr);
    w = window;
    window->showMaximized();

    const int code = app.exec();
    delete settings;
    return code;
}
