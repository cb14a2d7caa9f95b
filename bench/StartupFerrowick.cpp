// Ferrowick's start-up exactly as its main function runs it, ended once the
// main window has painted.
#include "Config.h"
#include "ErrorBox.h"
#include "FirstPaintExit.h"
#include "MainWindow.h"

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
