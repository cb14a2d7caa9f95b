#pragma once

#include <QString>

// Replaces the file at path with the given bytes, readable and writable by
// its owner only. The bytes go to a new owner-only temporary file in the
// same folder, which is flushed to the disk and then renamed over the old
// file, and the folder is flushed after the rename: a failure, a full disk,
// a kill or a power loss midway leaves the old file or the new one whole.
// Anything at path that is not a regular file (a symbolic link, a FIFO) is
// refused and left as it is. On failure returns false and, when error is
// given, sets it to the reason.
bool writeOwnerOnlyFile(const QString& path, const char* data, qint64 size, QString* error);
