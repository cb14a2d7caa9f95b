/*
 * Answers help or version requests before creating a QApplication, then runs the program.
 */
#include "ui/Ferrowick.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    if (answerHelpOrVersion(argc, argv))
        return 0;
    QApplication app(argc, argv);
    return runFerrowick(app, app.arguments());
}
