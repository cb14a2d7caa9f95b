#pragma once

#include <QDateTime>
#include <QString>

// Renames the entry at path (a file, a link, a FIFO: whatever it is, it is
// not opened) to path + ".unreadable-" and the UTC time of now, with a
// number after it when that name is taken, so that nothing is overwritten.
// Returns the new path, or the empty text with the reason in error.
QString moveAside(const QString& path, const QDateTime& now, QString* error);
