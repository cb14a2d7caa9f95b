#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

// A fresh, empty working directory for one test case; the previous one is
// current again when this goes out of scope.
class ScratchWorkingDir {
public:
    ScratchWorkingDir()
        : previous(QDir::currentPath())
    {
        QDir::setCurrent(dir.path());
    }
    ~ScratchWorkingDir() { QDir::setCurrent(previous); }
    ScratchWorkingDir(const ScratchWorkingDir&) = delete;
    ScratchWorkingDir& operator=(const ScratchWorkingDir&) = delete;

    QString path(const QString& relative) const { return dir.filePath(relative); }

private:
    QString previous;
    QTemporaryDir dir;
};
