/*
 * Turns the config.ini of a data folder into a Settings struct and back. openSettings yields the
 * store, or none when the path is refused; loadSettings and saveSettings take that result as it
 * is, so a caller need not test it. Both use the same four keys, so what one writes the other
 * finds. history() then decides which address account history is asked at.
 */
#include "ui/Settings.h"

#include "Wallet/RegularFile.h"
#include "ui/ErrorBox.h"

#include <QDir>
#include <QSettings>

std::unique_ptr<QSettings> openSettings(const QString& dataFolder)
{
    if (!QDir(dataFolder).exists())
        QDir().mkpath(dataFolder);
    const QString path = dataFolder + "/config.ini";
    // QSettings would wait on a FIFO, read a device without end and write
    // through a symbolic link: such an entry is left alone.
    const QString refusal = notRegularReason(path);
    if (!refusal.isEmpty()) {
        showErrorBox(QMessageBox::Warning,
            "The settings file " + path + " is not used: " + refusal + ". Settings are not loaded or saved.");
        return nullptr;
    }
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

void loadSettings(QSettings* store, Settings& settings)
{
    if (!store)
        return;
    settings.base_url = store->value("Network/url", QString()).toString();
    settings.url_port = store->value("Network/port", QString()).toString();
    settings.skip_signature = store->value("Common/skip-signature", 1).toBool();
    settings.history_api = store->value("Network/history_api", QString()).toString();
}

void saveSettings(QSettings* store, const Settings& settings)
{
    if (!store)
        return;
    store->setValue("Network/url", settings.base_url);
    store->setValue("Network/port", settings.url_port);
    store->setValue("Common/skip-signature", settings.skip_signature);
    store->setValue("Network/history_api", settings.history_api);
}

NodeAddress Settings::history() const
{
    // "host:8080// " becomes "host:8080". A lone "/" is chopped down to nothing and so gives the
    // node's own address, as an empty setting does.
    QString address = history_api.trimmed();
    // The endpoint paths bring their own leading slash.
    while (address.endsWith('/'))
        address.chop(1);
    return address.isEmpty() ? node() : NodeAddress::fromTyped(address, QString());
}
