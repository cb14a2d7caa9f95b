// Ferrowick's start-up exactly as its main function runs it, ended once the
// main window has painted.
#include "FirstPaintExit.h"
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

    MainWindow* window = new MainWindow(nullptr);
    w = window;
    exitAfterFirstPaint(window);
    window->showMaximized();
    return app.exec();
}
