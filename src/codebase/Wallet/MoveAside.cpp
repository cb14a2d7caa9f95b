#include "Wallet/MoveAside.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>

namespace {

bool taken(const QString& path)
{
    struct stat info { };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

} // namespace

QString moveAside(const QString& path, const QDateTime& now, QString* error)
{
    const QString stem = path + ".unreadable-" + now.toUTC().toString("yyyyMMdd-HHmmss");
    QString target = stem;
    for (int n = 2; taken(target); ++n)
        target = stem + "-" + QString::number(n);
    // No other process works in the folder (it is locked), so the name found
    // free stays free. rename, unlike QFile::rename, never falls back to
    // copying, which would read a FIFO or a device.
    if (std::rename(QFile::encodeName(path).constData(), QFile::encodeName(target).constData()) != 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return QString();
    }
    return target;
}
