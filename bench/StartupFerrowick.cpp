// Ferrowick's start-up exactly as its main function runs it, ended once the
// main window has painted.
#include "FirstPaintExit.h"
#include "ui/Ferrowick.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    exitAfterFirstWindowPaint(app);
    return runFerrowick(app, app.arguments());
}
