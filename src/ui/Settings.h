#pragma once

#include "Protocol/NodeAddress.h"
#include "Protocol/RequestLimits.h"
#include "ui/ChainEntry.h"

#include <QString>
#include <QVector>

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
    // The chains the user works with, and which of them is in use. The
    // current one's address is base_url, url_port and history_api, which
    // config.ini keeps under [Network] as it always did, so older files and
    // builds read it; its entry here holds the rest. Empty until loaded.
    QVector<ChainEntry> chains = {};
    int currentChain = 0;

    NodeAddress node() const { return NodeAddress::fromTyped(base_url, url_port); }
    NodeAddress history() const;
    // The job's limits with the deadline and the size cap of these settings;
    // its inactivity timeout stays its own.
    template<typename Job> void limit(Job& job) const { job.setLimits(withLimits(job.limits())); }
    RequestLimits withLimits(RequestLimits limits) const;

    // The chain in use, its address taken from the fields above; one made
    // from them when the list is empty.
    ChainEntry chain() const;
    // Makes the chain at index the one in use, its address the one the
    // pages read; the one left keeps the address it had.
    void useChain(int index);
    // A list of one chain made from the address when there is none.
    void ensureChains();
};

// The most config.ini may hold; its few keys take a few hundred bytes.
constexpr qint64 maxSettingsFileSize = qint64(1) << 20;

// Reads config.ini of dataFolder (INI format, as QSettings writes it) into
// settings; keys it lacks, or a missing file, give the defaults. A file
// without a [Chains] list gets one chain made from its [Network] keys. The file is
// read only when it is a regular file of at most maxSettingsFileSize bytes:
// a symbolic link is never followed, a FIFO never waited on. Returns the
// empty text, or a sentence naming the file and why it was not read; the
// settings are then left as they were.
QString loadSettings(const QString& dataFolder, Settings& settings);

// Writes the settings' keys into config.ini of dataFolder, [Network] as the
// current chain's address and [Chains] as the list when there is one, keeping
// the file's other keys, as the wallet files are saved: a new owner-only file
// renamed over the old one, never through a symbolic link. Makes the folder
// first when it is missing. Returns the empty text, or a sentence naming the
// file and why it was not saved; the file is then as it was.
QString saveSettings(const QString& dataFolder, const Settings& settings);
