/*
 * Keeps the program's settings in globals and copies them to and from the QSettings that
 * openSettings makes; a changed global reaches the file only through saveSettings.
 */
#include "app/Config.h"

#include <QDir>
#include <QSettings>

QString base_url;
QString url_port;
bool skip_signature = false;
MainWindow* w = nullptr;

QSettings* openSettings()
{
    const QString cwd = QDir::currentPath();
    const QString folder = cwd + "/data";
    if (!QDir(folder).exists())
        QDir(cwd).mkdir("data");
    return new QSettings(folder + "/config.ini", QSettings::IniFormat);
}

void loadSettings(QSettings* settings)
{
    if (!settings)
        return;
    base_url = settings->value("Network/url", QString()).toString();
    url_port = settings->value("Network/port", QString()).toString();
    // A missing key reads as 1, so skip_signature then becomes true although it starts out false
    // above.
    skip_signature = settings->value("Common/skip-signature", 1).toBool();
}

void saveSettings(QSettings* settings)
{
    if (!settings)
        return;
    settings->setValue("Network/url", base_url);
    settings->setValue("Network/port", url_port);
    settings->setValue("Common/skip-signature", skip_signature);
}
