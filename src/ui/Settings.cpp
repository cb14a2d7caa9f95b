#include "ui/Settings.h"

#include "Wallet/OwnerOnlyFile.h"
#include "Wallet/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <climits>

namespace {

QString settingsPath(const QString& dataFolder)
{
    return dataFolder + "/config.ini";
}

QString notUsed(const QString& path, const QString& reason)
{
    return "The settings file " + path + " is not used: " + reason + ". Settings are not loaded or saved.";
}

// QSettings parses and writes the INI text, on a copy in a private folder
// of its own: on the data folder's file it would follow a symbolic link,
// wait on a FIFO and wait without end for its lock file.
class IniCopy {
public:
    explicit IniCopy(const QByteArray& text)
    {
        QFile file(path());
        ready = folder.isValid() && file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.flush();
    }

    bool isReady() const { return ready; }
    QString path() const { return folder.filePath("config.ini"); }

private:
    QTemporaryDir folder;
    bool ready = false;
};

// A whole number above zero, or the default: a limit of zero or less would
// end every request at once.
int positiveValue(const QSettings& store, const QString& key, int byDefault)
{
    bool ok = false;
    const int value = store.value(key, byDefault).toInt(&ok);
    return ok && value > 0 ? value : byDefault;
}

void readKeys(const QSettings& store, Settings& settings)
{
    settings.base_url = store.value("Network/url", QString()).toString();
    settings.url_port = store.value("Network/port", QString()).toString();
    settings.skip_signature = store.value("Common/skip-signature", 1).toBool();
    settings.history_api = store.value("Network/history_api", QString()).toString();
    settings.request_deadline_s = positiveValue(store, "Network/request_deadline", settings.request_deadline_s);
    settings.max_reply_mib = positiveValue(store, "Network/max_reply_mib", settings.max_reply_mib);
}

void writeKeys(QSettings& store, const Settings& settings)
{
    store.setValue("Network/url", settings.base_url);
    store.setValue("Network/port", settings.url_port);
    store.setValue("Common/skip-signature", settings.skip_signature);
    store.setValue("Network/history_api", settings.history_api);
}

// The file's text with the settings' keys set in it; false when the copy
// could not be made or written.
bool withKeys(const QByteArray& text, const Settings& settings, QByteArray* result)
{
    const IniCopy copy(text);
    if (!copy.isReady())
        return false;
    {
        QSettings store(copy.path(), QSettings::IniFormat);
        writeKeys(store, settings);
        store.sync();
        if (store.status() != QSettings::NoError)
            return false;
    }
    const FileRead written = readRegularFile(copy.path(), maxSettingsFileSize);
    *result = written.bytes;
    return written.status == FileRead::Status::Read;
}

} // namespace

QString loadSettings(const QString& dataFolder, Settings& settings)
{
    const QString path = settingsPath(dataFolder);
    const FileRead file = readRegularFile(path, maxSettingsFileSize);
    if (file.status == FileRead::Status::Refused)
        return notUsed(path, file.reason);
    const IniCopy copy(file.bytes);
    if (!copy.isReady())
        return notUsed(path, "no private copy of it could be made in " + QDir::tempPath());
    readKeys(QSettings(copy.path(), QSettings::IniFormat), settings);
    return QString();
}

QString saveSettings(const QString& dataFolder, const Settings& settings)
{
    if (!QDir(dataFolder).exists())
        QDir().mkpath(dataFolder);
    const QString path = settingsPath(dataFolder);
    const FileRead file = readRegularFile(path, maxSettingsFileSize);
    if (file.status == FileRead::Status::Refused)
        return notUsed(path, file.reason);
    QByteArray text;
    if (!withKeys(file.bytes, settings, &text))
        return "The settings file " + path + " could not be saved: no private copy of it could be written in " +
            QDir::tempPath() + ".";
    QString why;
    if (!writeOwnerOnlyFile(path, text.constData(), text.size(), &why))
        return "The settings file " + path + " could not be saved: " + why + ".";
    return QString();
}

RequestLimits Settings::withLimits(RequestLimits limits) const
{
    limits.deadlineMs = int(qMin<qint64>(qint64(request_deadline_s) * 1000, INT_MAX));
    limits.maxReplyBytes = qint64(max_reply_mib) * 1024 * 1024;
    return limits;
}

NodeAddress Settings::history() const
{
    QString address = history_api.trimmed();
    // The endpoint paths bring their own leading slash.
    while (address.endsWith('/'))
        address.chop(1);
    return address.isEmpty() ? node() : NodeAddress::fromTyped(address, QString());
}
