/*
 * Makes the process's QApplication unless one exists, choosing the platform first because the
 * constructor reads it.
 */
#include "OffscreenApplication.h"

#include <QApplication>
#include <QByteArray>

void ensureOffscreenApplication(const char* name)
{
    if (QApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static because QApplication keeps referring to argc and argv after this call.
    static int argc = 1;
    static QByteArray program(name);
    static char* argv[] = {program.data(), nullptr};
    new QApplication(argc, argv);
}
