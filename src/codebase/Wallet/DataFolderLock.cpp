#include "Wallet/DataFolderLock.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSysInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

DataFolderLock::DataFolderLock(const QString& folder)
    : folder(folder)
    , path(folder + "/.ferrowick.lock")
{
}

// The file stays: removing it would let a process that opened it a moment
// earlier lock a name no one else would find again.
DataFolderLock::~DataFolderLock()
{
    if (lockFd >= 0)
        ::close(lockFd);
}

DataFolderLock::Result DataFolderLock::acquire()
{
    if (!QDir().mkpath(folder))
        return {Status::Unavailable, "the folder " + folder + " cannot be made"};
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return {Status::Unavailable, openFailure(errno)};
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        const bool held = error == EWOULDBLOCK;
        const QString who = held ? holder(fd) : QString();
        ::close(fd);
        if (held)
            return {Status::Held, who};
        return {Status::Unavailable, "the lock file " + path + " cannot be locked: " + systemText(error)};
    }
    lockFd = fd;
    nameThisProcess();
    return {Status::Taken, QString()};
}

// O_NOFOLLOW refuses a symbolic link, dangling or not, with ELOOP; a
// folder in the file's place gives EISDIR.
QString DataFolderLock::openFailure(int error) const
{
    if (error == ELOOP)
        return "the lock file " + path + " is a symbolic link, which Ferrowick does not follow";
    if (error == EISDIR)
        return "the lock file " + path + " is a folder";
    return "the lock file " + path + " cannot be made: " + systemText(error);
}

qint64 DataFolderLock::takenAt() const
{
    struct stat info { };
    if (lockFd < 0 || ::fstat(lockFd, &info) != 0)
        return 0;
    return qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

// The holder writes its process id and host on the file's first line once it
// has the lock; a holder still writing is only "another Ferrowick process".
QString DataFolderLock::holder(int fd) const
{
    char text[256];
    const ssize_t size = ::pread(fd, text, sizeof text, 0);
    const QList<QByteArray> words = QByteArray(text, int(qMax<ssize_t>(size, 0))).split('\n').value(0).split(' ');
    bool number = false;
    const qint64 pid = words.value(0).toLongLong(&number);
    if (!number || words.size() < 2)
        return "another Ferrowick process";
    return QString("process %1 on host %2").arg(pid).arg(QString::fromUtf8(words.value(1)));
}

// Not synced to the disk: the lock lives only as long as this process, and
// the name a process leaves behind is written over by the next holder.
void DataFolderLock::nameThisProcess() const
{
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    const QByteArray line = QByteArray::number(QCoreApplication::applicationPid()) + ' ' +
        (host.isEmpty() ? QByteArray("unknown") : host) + '\n';
    if (::ftruncate(lockFd, 0) == 0)
        static_cast<void>(::pwrite(lockFd, line.constData(), size_t(line.size()), 0));
}
