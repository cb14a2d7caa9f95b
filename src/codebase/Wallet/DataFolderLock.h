#pragma once

#include <QLockFile>
#include <QString>

// Keeps a data folder to one Ferrowick process while it lives: two processes
// on the same wallet files would each save their own keys over the other's.
// The lock is the hidden file ".ferrowick.lock" in the folder; one left by a
// process that has died is taken over.
class DataFolderLock {
public:
    enum class Status {
        Taken,
        // Another running process holds the folder.
        Held,
        // No lock file can be made there (the folder cannot be made or
        // written); nothing can be saved in it either.
        Unavailable
    };
    struct Result {
        Status status;
        // For Held, which process holds it; for Unavailable, why.
        QString reason;
    };

    explicit DataFolderLock(const QString& folder);
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Makes the folder when it is missing, then takes it without waiting.
    Result acquire();

private:
    QString holder();

    QString folder;
    QLockFile lockFile;
};
