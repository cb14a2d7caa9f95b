/*
 * Works out the data folder as a path first, without touching the disk, and checks or makes the
 * folder in a second call.
 */
#include "ui/DataFolder.h"

#include "ui/CommandLine.h"

#include <QDir>
#include <QFileInfo>

QString chooseDataFolder(const CommandLine& line, const QString& environmentValue, const QString& workingFolder,
    const QString& userDataLocation)
{
    QString chosen = workingFolder + "/data";
    if (!line.dataOption.isEmpty())
        chosen = line.dataOption;
    else if (line.userData && userDataLocation.isEmpty())
        return QString();
    else if (line.userData)
        chosen = userDataLocation;
    else if (!environmentValue.isEmpty())
        chosen = environmentValue;
    // A path that is already absolute passes through; from /home/a, the option ../b gives /home/b.
    return QDir::cleanPath(QDir(workingFolder).absoluteFilePath(chosen));
}

bool prepareDataFolder(const QString& folder, QString* why)
{
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir()) {
        *why = "it is not a folder";
        return false;
    }
    if (!info.exists() && !QDir().mkpath(folder)) {
        *why = "it could not be made";
        return false;
    }
    // Asked afresh, because info may still hold what it read before mkpath made the folder.
    if (!QFileInfo(folder).isWritable()) {
        *why = "it cannot be written to";
        return false;
    }
    return true;
}
