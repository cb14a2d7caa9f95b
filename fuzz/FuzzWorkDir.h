#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>

// A scratch folder made once per fuzzing process, for targets whose code
// reads files by path; removed when the process exits.
inline const QString& fuzzWorkDir()
{
    static QTemporaryDir dir(QDir::tempPath() + "/ferrowick-fuzz-XXXXXX");
    static const QString path = dir.path();
    return path;
}

// Writes the bytes to name inside the scratch folder and returns its path.
inline QString writeFuzzFile(const QString& name, const char* data, qint64 size)
{
    const QString path = fuzzWorkDir() + "/" + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data, size) != size)
        abort();
    return path;
}
