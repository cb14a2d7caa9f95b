#pragma once

#include "Protocol/NodeAddress.h"

#include <QString>

#include <memory>

class QSettings;

// The settings kept in config.ini in the data folder. Loaded once at
// start-up, handed to the pages by the main window and changed only by the
// Settings page.
struct Settings {
    QString base_url;
    QString url_port;
    bool skip_signature = false;
    // Where config.ini is read and saved. Start-up sets the absolute path it
    // chose; the relative default is data under the working directory of
    // each use.
    QString dataFolder = "data";
    // Where account history is asked for: a URL such as a Hyperion
    // service's; empty for the node's own address.
    // Initialised, so that settings written as {url, port, flag} stay whole.
    QString history_api = QString();

    NodeAddress node() const { return NodeAddress::fromTyped(base_url, url_port); }
    NodeAddress history() const;
};

// A QSettings on <dataFolder>/config.ini (INI format). Makes the folder
// first when it is missing. When config.ini is anything but a regular file
// (a symbolic link, a FIFO), shows a warning box naming it and returns none.
std::unique_ptr<QSettings> openSettings(const QString& dataFolder);

// Read or write the keys; both do nothing when given no settings.
void loadSettings(QSettings* store, Settings& settings);
void saveSettings(QSettings* store, const Settings& settings);
