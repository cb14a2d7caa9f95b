#pragma once

#include "Protocol/NodeAddress.h"
#include "Protocol/RequestLimits.h"

#include <QString>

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
    // How long one request to the node may take in all, and how large its
    // reply may grow: config.ini's Network/request_deadline (seconds) and
    // Network/max_reply_mib.
    int request_deadline_s = RequestLimits::defaultDeadlineMs / 1000;
    int max_reply_mib = int(RequestLimits::defaultMaxReplyBytes / (1024 * 1024));

    NodeAddress node() const { return NodeAddress::fromTyped(base_url, url_port); }
    NodeAddress history() const;
    // The job's limits with the deadline and the size cap of these settings;
    // its inactivity timeout stays its own.
    template<typename Job> void limit(Job& job) const { job.setLimits(withLimits(job.limits())); }
    RequestLimits withLimits(RequestLimits limits) const;
};

// The most config.ini may hold; its few keys take a few hundred bytes.
constexpr qint64 maxSettingsFileSize = qint64(1) << 20;

// Reads config.ini of dataFolder (INI format, as QSettings writes it) into
// settings; keys it lacks, or a missing file, give the defaults. The file is
// read only when it is a regular file of at most maxSettingsFileSize bytes:
// a symbolic link is never followed, a FIFO never waited on. Returns the
// empty text, or a sentence naming the file and why it was not read; the
// settings are then left as they were.
QString loadSettings(const QString& dataFolder, Settings& settings);

// Writes the settings' keys into config.ini of dataFolder, keeping the
// file's other keys, as the wallet files are saved: a new owner-only file
// renamed over the old one, never through a symbolic link. Makes the folder
// first when it is missing. Returns the empty text, or a sentence naming the
// file and why it was not saved; the file is then as it was.
QString saveSettings(const QString& dataFolder, const Settings& settings);
