#pragma once

#include "Protocol/NodeAddress.h"

#include <QString>

#include <memory>

class QSettings;

// The settings kept in data/config.ini. Loaded once at start-up, handed to
// the pages by the main window and changed only by the Settings page.
struct Settings {
    QString base_url;
    QString url_port;
    bool skip_signature = false;

    NodeAddress node() const { return NodeAddress::fromTyped(base_url, url_port); }
};

// A QSettings on <cwd>/data/config.ini (INI format). Creates the data folder
// first when it is missing. When config.ini is anything but a regular file
// (a symbolic link, a FIFO), shows a warning box naming it and returns none.
std::unique_ptr<QSettings> openSettings();

// Read or write the three keys; both do nothing when given no settings.
void loadSettings(QSettings* store, Settings& settings);
void saveSettings(QSettings* store, const Settings& settings);
