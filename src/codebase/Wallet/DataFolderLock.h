#pragma once

#include <QString>

// Keeps a data folder to one Ferrowick process while it lives: two processes
// on the same wallet files would each save their own keys over the other's.
// The lock is an advisory lock on the hidden file ".ferrowick.lock" in the
// folder, which the system lets go when the process ends, however it ends:
// no lock is ever left stale. The file names the holder for a second process.
class DataFolderLock {
public:
    enum class Status {
        Taken,
        // Another running process holds the folder.
        Held,
        // The folder cannot be locked: it cannot be made, or the lock file
        // cannot be made or locked (a folder or a symbolic link is in its
        // place, the folder cannot be written, the file system has no locks).
        // The folder must not be used then: another process could use it too.
        Unavailable
    };
    struct Result {
        Status status;
        // For Held, which process holds it; for Unavailable, why.
        QString reason;
    };

    explicit DataFolderLock(const QString& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Makes the folder when it is missing, then takes it without waiting.
    Result acquire();
    // When the lock was taken, in nanoseconds since the epoch, as the file
    // system keeps it (the lock file's last change); 0 before it is taken.
    qint64 takenAt() const;

private:
    QString holder(int fd) const;
    QString openFailure(int error) const;
    void nameThisProcess() const;

    QString folder;
    QString path;
    int lockFd = -1;
};
