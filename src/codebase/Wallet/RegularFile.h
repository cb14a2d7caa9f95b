#pragma once

#include <QByteArray>
#include <QString>

// The most a file of the data folder may hold. A wallet of half a million
// keys is about as large, so no real wallet or passwords file comes near
// it; anything larger is not read, which keeps a file that grows without end
// (a link to /dev/zero, say) from filling memory.
constexpr qint64 maxDataFileSize = qint64(64) << 20;

// What reading one file of the data folder gave.
struct FileRead {
    enum class Status { Read, Missing, Refused };
    Status status = Status::Missing;
    QByteArray bytes;
    // Why the file was not read, as a phrase such as "it is a symbolic link";
    // empty when it was read.
    QString reason;
};

// Reads the whole file at path when it is a regular file of at most maxSize
// bytes. A symbolic link is never followed and a FIFO or device never waited
// on: both are refused, as are folders and larger files.
FileRead readRegularFile(const QString& path, qint64 maxSize = maxDataFileSize);

// What readRegularFile would find now, told from the file's status alone: no
// byte is read, and status Read means the file would be read. Its refusals
// and their reasons are the reader's, but for a file that changes before it
// is read.
FileRead checkRegularFile(const QString& path, qint64 maxSize = maxDataFileSize);

// Why the entry at path is not a regular file that may be replaced (a
// symbolic link, a FIFO, a folder, a device); empty when it is a regular
// file or there is nothing at path.
QString notRegularReason(const QString& path);
