#pragma once

#include <QString>

class QSettings;
class MainWindow;

// Process-wide settings, loaded from data/config.ini at start-up and changed
// only by the Settings page. GUI thread only.
extern QString base_url;
extern QString url_port;
extern bool skip_signature;

// The one main window, set once at start-up; pages reach the Output panel
// and the Account page through it.
extern MainWindow* w;

// A new QSettings on <cwd>/data/config.ini (INI format, no parent); the caller
// deletes it. Creates the data folder first when it is missing.
QSettings* openSettings();

// Read or write the three keys; both do nothing when given no settings.
void loadSettings(QSettings* settings);
void saveSettings(QSettings* settings);
