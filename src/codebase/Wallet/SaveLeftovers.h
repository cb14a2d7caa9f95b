#pragma once

#include <QString>
#include <QStringList>

// Removes from folder the temporary files that saves killed midway left
// behind: regular files owned by this user, named as the temporary files of
// the wallet files, the saved passwords, config.ini and the ABI hashes file
// abi_hashes.json, and last changed
// before takenAt (nanoseconds since the epoch). Call it with the folder
// locked since takenAt: no save of this or another process can then be under
// way in an older file. Returns the names removed.
QStringList removeSaveLeftovers(const QString& folder, qint64 takenAt);
