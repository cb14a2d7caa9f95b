#include "Wallet/OwnerOnlyFile.h"

#include "Wallet/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

bool fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

bool failWithSystemReason(QString* error)
{
    return fail(error, QString::fromLocal8Bit(std::strerror(errno)));
}

bool writeAll(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

// The rename is only on the disk once the folder is: without this a power
// loss can bring back the old file, or no file at all.
bool syncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Some file systems cannot flush a folder; their renames are as safe as
    // they can be made.
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return synced;
}

// Writes the bytes to a new file named from pattern (its last six characters
// "XXXXXX"), made owner-only from the start, and flushes them to the disk.
// A file that could not be written whole is removed again.
bool writeTemporary(QByteArray& pattern, const char* data, qint64 size, QString* error)
{
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return failWithSystemReason(error);
    const bool written = writeAll(fd, data, size) && ::fsync(fd) == 0;
    if (!written)
        failWithSystemReason(error);
    const bool closed = ::close(fd) == 0;
    if (written && !closed)
        failWithSystemReason(error);
    if (written && closed)
        return true;
    ::unlink(pattern.constData());
    return false;
}

} // namespace

bool writeOwnerOnlyFile(const QString& path, const char* data, qint64 size, QString* error)
{
    const QString refusal = notRegularReason(path);
    if (!refusal.isEmpty())
        return fail(error, refusal);
    const QFileInfo info(path);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    // Hidden, so that a temporary file left by a kill is never listed as a wallet.
    QByteArray temporary = folder + "/." + QFile::encodeName(info.fileName()) + ".XXXXXX";
    if (!writeTemporary(temporary, data, size, error))
        return false;
    if (::rename(temporary.constData(), target.constData()) != 0) {
        failWithSystemReason(error);
        ::unlink(temporary.constData());
        return false;
    }
    if (!syncFolder(folder))
        return failWithSystemReason(error);
    return true;
}
