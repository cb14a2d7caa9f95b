#pragma once

#include <QString>

// Replaces the file at path with the given bytes, readable and writable by
// its owner only. The bytes go to a temporary file in the same folder, which
// is then renamed over the old file, so a failure, a full disk or a kill
// midway leaves the old file whole. On failure returns false and, when error
// is given, sets it to the reason.
bool writeOwnerOnlyFile(const QString& path, const char* data, qint64 size, QString* error);
