#include "Wallet/DataFolderLock.h"

#include <QDir>

DataFolderLock::DataFolderLock(const QString& folder)
    : folder(folder)
    , lockFile(folder + "/.ferrowick.lock")
{
    // A session lasts hours: the lock never goes stale by age, only when its
    // process is gone.
    lockFile.setStaleLockTime(0);
}

DataFolderLock::Result DataFolderLock::acquire()
{
    if (!QDir().mkpath(folder))
        return {Status::Unavailable, "the folder " + folder + " cannot be made"};
    if (lockFile.tryLock(0))
        return {Status::Taken, QString()};
    if (lockFile.error() == QLockFile::LockFailedError)
        return {Status::Held, holder()};
    return {Status::Unavailable, "no lock file can be made in " + folder};
}

QString DataFolderLock::holder()
{
    qint64 pid = 0;
    QString host;
    QString application;
    if (!lockFile.getLockInfo(&pid, &host, &application))
        return "another Ferrowick process";
    return QString("process %1 on host %2").arg(pid).arg(host.isEmpty() ? "unknown" : host);
}
