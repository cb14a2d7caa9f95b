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

namespace {

// The folders of path that are missing, the outermost first.
QStringList missingFolders(const QString& path)
{
    QStringList missing;
    for (QString folder = QDir::cleanPath(QDir().absoluteFilePath(path)); !QFileInfo(folder).exists();) {
        missing.prepend(folder);
        const QString parent = QFileInfo(folder).path();
        if (parent == folder)
            break;
        folder = parent;
    }
    return missing;
}

// Removes the folders made, the innermost first; one that is no longer
// empty stays.
void removeFolders(const QStringList& made)
{
    for (auto it = made.crbegin(); it != made.crend(); ++it)
        QDir().rmdir(*it);
}

} // namespace

bool prepareDataFolder(const QString& folder, QString* why)
{
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir()) {
        *why = "it is not a folder";
        return false;
    }
    // One at a time, so that a start that fails takes away what it made.
    QStringList made;
    for (const QString& missing : missingFolders(folder)) {
        if (!QDir().mkdir(missing)) {
            removeFolders(made);
            *why = "it could not be made";
            return false;
        }
        made << missing;
    }
    if (!QFileInfo(folder).isWritable()) {
        removeFolders(made);
        *why = "it cannot be written to";
        return false;
    }
    return true;
}
