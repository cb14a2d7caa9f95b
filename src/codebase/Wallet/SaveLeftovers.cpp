#include "Wallet/SaveLeftovers.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// mkostemp's six characters are letters and digits.
const QRegularExpression& temporaryName()
{
    static const QRegularExpression pattern("^\\.(.+)\\.[A-Za-z0-9]{6}$");
    return pattern;
}

// The name of the file a temporary file of writeOwnerOnlyFile was made for
// ("a.wallet" for ".a.wallet.Xy12Zq"); empty when name is not of that form.
QString savedFileOfTemporary(const QString& name)
{
    const QRegularExpressionMatch match = temporaryName().match(name);
    return match.hasMatch() ? match.captured(1) : QString();
}

bool ofOurs(const QString& saved)
{
    return saved.endsWith(".wallet", Qt::CaseInsensitive) || saved == "password" || saved == "config.ini" ||
        saved == "abi_hashes.json";
}

qint64 changedAt(const struct stat& info)
{
    return qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

} // namespace

QStringList removeSaveLeftovers(const QString& folder, qint64 takenAt)
{
    QStringList removed;
    const QStringList hidden =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : hidden) {
        if (!ofOurs(savedFileOfTemporary(name)))
            continue;
        const QByteArray path = QFile::encodeName(folder + "/" + name);
        struct stat info { };
        if (::lstat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
            changedAt(info) >= takenAt)
            continue;
        if (::unlink(path.constData()) == 0)
            removed << name;
    }
    return removed;
}
