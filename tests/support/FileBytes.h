#pragma once

#include <QByteArray>
#include <QString>

// The bytes of a file; empty when it cannot be read.
QByteArray readAll(const QString& path);
// Writes the file whole, replacing what was there.
void writeAll(const QString& path, const QByteArray& bytes);
