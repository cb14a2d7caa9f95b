/*
 * Reads a file's permission bits through stat, giving -1 when stat fails.
 */
#include "WalletTestSupport.h"

#include <QFile>

#include <sys/stat.h>

int modeBits(const QString& path)
{
    struct stat info { };
    if (stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}
