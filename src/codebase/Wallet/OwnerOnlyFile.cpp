#include "Wallet/OwnerOnlyFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

bool fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

// QSaveFile gives its temporary file the permissions of the file it replaces,
// or the default ones when there is none yet. Either could let another user
// open the temporary file before the secret is written into it, so the target
// is made owner-only first, as an empty file when it is missing. Returns
// whether an empty file was made.
bool makeOwnerOnly(const QString& path, QString* error, bool* created)
{
    *created = false;
    if (QFileInfo::exists(path)) {
        QFile::setPermissions(path, ownerOnly);
        return true;
    }
    QFile placeholder(path);
    if (!placeholder.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return fail(error, placeholder.errorString());
    *created = true;
    if (!placeholder.setPermissions(ownerOnly)) {
        placeholder.remove();
        *created = false;
        return fail(error, placeholder.errorString());
    }
    return true;
}

bool replace(const QString& path, const char* data, qint64 size, QString* error)
{
    QSaveFile file(path);
    // Unbuffered, so that no copy of a secret is left in a freed buffer of Qt's.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(error, file.errorString());
    // Small writes only fill Qt's buffer, and commit() renames the file even
    // when emptying that buffer failed (a full disk), so the flush is checked
    // on its own. Destroyed without a commit, the QSaveFile discards its file.
    if (file.write(data, size) != size || !file.flush() || !file.commit())
        return fail(error, file.errorString());
    return true;
}

} // namespace

bool writeOwnerOnlyFile(const QString& path, const char* data, qint64 size, QString* error)
{
    bool created = false;
    if (!makeOwnerOnly(path, error, &created))
        return false;
    if (replace(path, data, size, error))
        return true;
    // A file that never held anything is not left behind by a failed save.
    if (created)
        QFile::remove(path);
    return false;
}
