#include "ui/Settings.h"

#include <QDir>
#include <QSettings>

std::unique_ptr<QSettings> openSettings(const QString& dataFolder)
{
    if (!QDir(dataFolder).exists())
        QDir().mkpath(dataFolder);
    return std::make_unique<QSettings>(dataFolder + "/config.ini", QSettings::IniFormat);
}

void loadSettings(QSettings* store, Settings& settings)
{
    if (!store)
        return;
    settings.base_url = store->value("Network/url", QString()).toString();
    settings.url_port = store->value("Network/port", QString()).toString();
    settings.skip_signature = store->value("Common/skip-signature", 1).toBool();
}

void saveSettings(QSettings* store, const Settings& settings)
{
    if (!store)
        return;
    store->setValue("Network/url", settings.base_url);
    store->setValue("Network/port", settings.url_port);
    store->setValue("Common/skip-signature", settings.skip_signature);
}
