/*
 * Reads or examines one file while refusing whatever is not a regular file within the size limit.
 * The reader opens first and then asks the descriptor, so the kind and size it judges belong to
 * the very file it reads. The other two functions ask lstat about the path, which reports a
 * symbolic link itself rather than its target.
 */
#include "Wallet/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Call it straight after the failure: a later library call may change errno.
QString systemReason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

QString kindReason(mode_t mode)
{
    if (S_ISLNK(mode))
        return "it is a symbolic link, which Ferrowick does not follow";
    if (S_ISDIR(mode))
        return "it is a folder, not a regular file";
    return "it is not a regular file";
}

FileRead refused(const QString& reason)
{
    FileRead result;
    result.status = FileRead::Status::Refused;
    result.reason = reason;
    return result;
}

QString tooLarge(qint64 maxSize)
{
    return QString("it is larger than %1 bytes").arg(maxSize);
}

// Reads until the end of the file or one byte past maxSize, whichever comes
// first: the size seen by fstat may grow while the file is read.
FileRead readOpen(int fd, qint64 size, qint64 maxSize)
{
    FileRead result;
    // One byte more than the size seen, so a file that has not grown ends without a larger buffer:
    // 100 bytes fill 100 of 101, and the next read returns 0.
    result.bytes.resize(int(size + 1));
    qint64 filled = 0;
    while (filled <= maxSize) {
        // Since filled is at most maxSize here, the new size is always greater, and read is never
        // asked for 0 bytes, which would look like the end of the file. From 1 byte the buffer
        // grows to 4098.
        if (filled == result.bytes.size())
            result.bytes.resize(int(qMin(maxSize + 1, filled * 2 + 4096)));
        const ssize_t got = ::read(fd, result.bytes.data() + filled, size_t(result.bytes.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return refused(systemReason());
        if (got == 0)
            break;
        filled += got;
    }
    if (filled > maxSize)
        return refused(tooLarge(maxSize));
    result.bytes.resize(int(filled));
    result.status = FileRead::Status::Read;
    return result;
}

} // namespace

FileRead readRegularFile(const QString& path, qint64 maxSize)
{
    const QByteArray name = QFile::encodeName(path);
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return FileRead();
        // O_NOFOLLOW makes open fail with ELOOP on a link, so there is no descriptor to ask for
        // the mode and the link's is given.
        if (errno == ELOOP)
            return refused(kindReason(S_IFLNK));
        return refused(systemReason());
    }
    // Each outcome below ends in result rather than a return, so the descriptor is closed on every
    // path.
    struct stat info { };
    FileRead result;
    if (::fstat(fd, &info) != 0)
        result = refused(systemReason());
    else if (!S_ISREG(info.st_mode))
        result = refused(kindReason(info.st_mode));
    else if (info.st_size > maxSize)
        result = refused(tooLarge(maxSize));
    else
        result = readOpen(fd, info.st_size, maxSize);
    ::close(fd);
    return result;
}

FileRead checkRegularFile(const QString& path, qint64 maxSize)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info { };
    if (::lstat(name.constData(), &info) != 0)
        return errno == ENOENT ? FileRead() : refused(systemReason());
    if (!S_ISREG(info.st_mode))
        return refused(kindReason(info.st_mode));
    if (info.st_size > maxSize)
        return refused(tooLarge(maxSize));
    // lstat needs no read permission on the file itself, so a file that the reader could not open
    // shows up only here.
    if (::access(name.constData(), R_OK) != 0)
        return refused(systemReason());
    FileRead readable;
    readable.status = FileRead::Status::Read;
    return readable;
}

QString notRegularReason(const QString& path)
{
    struct stat info { };
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return errno == ENOENT ? QString() : systemReason();
    return S_ISREG(info.st_mode) ? QString() : kindReason(info.st_mode);
}
