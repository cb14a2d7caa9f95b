#pragma once

#include <QProcess>
#include <QString>

// Another process holding a data folder, through the FolderHolder program.
class HolderProcess {
public:
    // Starts the holder and waits until it has the lock; started() tells.
    explicit HolderProcess(const QString& folder);
    ~HolderProcess();
    HolderProcess(const HolderProcess&) = delete;
    HolderProcess& operator=(const HolderProcess&) = delete;

    bool started() const { return holding; }
    qint64 pid() const { return process.processId(); }
    // Ends it with SIGKILL, leaving its lock file behind as a crash would.
    void kill();

private:
    QProcess process;
    bool holding = false;
};
