/*
 * Reads and writes whole files, reports permission bits and caps the size of files the process may
 * write, the cap lasting as long as a FileSizeLimit object.
 */
#include "WalletTestSupport.h"

#include <QFile>

#include <csignal>
#include <sys/stat.h>

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

int modeBits(const QString& path)
{
    struct stat info { };
    if (stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

void limitFileSize(rlim_t limit)
{
    rlimit current {};
    getrlimit(RLIMIT_FSIZE, &current);
    // Only the soft limit moves, so it can be raised again later without privilege.
    current.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &current);
}

// With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the process.
FileSizeLimit::FileSizeLimit(rlim_t limit)
    : savedHandler(std::signal(SIGXFSZ, SIG_IGN))
{
    getrlimit(RLIMIT_FSIZE, &saved);
    limitFileSize(limit);
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);
}
