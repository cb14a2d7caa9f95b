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
    // Where account history is asked for: a URL such as a Hyperion
    // service's; empty for the node's own address.
    // Initialised, so that settings written as {url, port, flag} stay whole.
    QString history_api = QString();

    NodeAddress node() const { return NodeAddress::fromTyped(base_url, url_port); }
    NodeAddress history() const;
};

// A QSettings on <cwd>/data/config.ini (INI format). Creates the data folder
// first when it is missing.
std::unique_ptr<QSettings> openSettings();

// Read or write the keys; both do nothing when given no settings.
void loadSettings(QSettings* store, Settings& settings);
void saveSettings(QSettings* store, const Settings& settings);
