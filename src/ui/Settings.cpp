#include "ui/Settings.h"

#include "Chain/TypeChainId.h"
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

// A chain id as a node names it, in the one form the list keeps; empty for
// any other text, which a damaged file may hold.
QString chainIdText(const QString& text)
{
    const std::optional<TypeChainId> id = TypeChainId::fromHex(text.toStdString());
    return id ? QString::fromStdString(id->toHex()) : QString();
}

// The list under [Chains]; an entry without a name of its own is left out.
QVector<ChainEntry> readChainList(QSettings& store)
{
    QVector<ChainEntry> chains;
    const int size = qMin(store.beginReadArray("Chains"), maxChains);
    for (int i = 0; i < size; ++i) {
        store.setArrayIndex(i);
        ChainEntry chain;
        chain.name = store.value("name").toString();
        chain.base_url = store.value("url").toString();
        chain.url_port = store.value("port").toString();
        chain.history_api = store.value("history_api").toString();
        chain.chainId = chainIdText(store.value("chain_id").toString());
        chain.pinned = store.value("pinned", false).toBool();
        if (chainNameProblem(chain.name, chains, -1).isEmpty())
            chains.append(chain);
    }
    store.endArray();
    return chains;
}

// [Network] holds the current chain's address: an older build may have
// changed it since the list was written, and its word wins.
void readChains(QSettings& store, Settings& settings)
{
    settings.chains = readChainList(store);
    settings.currentChain = 0;
    const QString current = store.value("Chains/current").toString();
    for (int i = 0; i < settings.chains.size(); ++i) {
        if (settings.chains[i].name == current)
            settings.currentChain = i;
    }
    settings.ensureChains();
    ChainEntry& chain = settings.chains[settings.currentChain];
    chain.base_url = settings.base_url;
    chain.url_port = settings.url_port;
    chain.history_api = settings.history_api;
}

void writeChains(QSettings& store, const Settings& settings)
{
    store.remove("Chains");
    store.beginWriteArray("Chains", settings.chains.size());
    for (int i = 0; i < settings.chains.size(); ++i) {
        const ChainEntry chain = i == settings.currentChain ? settings.chain() : settings.chains[i];
        store.setArrayIndex(i);
        store.setValue("name", chain.name);
        store.setValue("url", chain.base_url);
        store.setValue("port", chain.url_port);
        store.setValue("history_api", chain.history_api);
        store.setValue("chain_id", chain.chainId);
        store.setValue("pinned", chain.pinned);
    }
    store.endArray();
    store.setValue("Chains/current", settings.chain().name);
}

void readKeys(QSettings& store, Settings& settings)
{
    settings.base_url = store.value("Network/url", QString()).toString();
    settings.url_port = store.value("Network/port", QString()).toString();
    settings.skip_signature = store.value("Common/skip-signature", 1).toBool();
    settings.history_api = store.value("Network/history_api", QString()).toString();
    settings.request_deadline_s = positiveValue(store, "Network/request_deadline", settings.request_deadline_s);
    settings.max_reply_mib = positiveValue(store, "Network/max_reply_mib", settings.max_reply_mib);
    readChains(store, settings);
}

void writeKeys(QSettings& store, const Settings& settings)
{
    store.setValue("Network/url", settings.base_url);
    store.setValue("Network/port", settings.url_port);
    store.setValue("Common/skip-signature", settings.skip_signature);
    store.setValue("Network/history_api", settings.history_api);
    // Settings made in code without a list leave the file's list as it is.
    if (!settings.chains.isEmpty())
        writeChains(store, settings);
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
    QSettings store(copy.path(), QSettings::IniFormat);
    readKeys(store, settings);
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
    // "host:8080// " becomes "host:8080". A lone "/" is chopped down to nothing and so gives the
    // node's own address, as an empty setting does.
    QString address = history_api.trimmed();
    // The endpoint paths bring their own leading slash.
    while (address.endsWith('/'))
        address.chop(1);
    return address.isEmpty() ? node() : NodeAddress::fromTyped(address, QString());
}

ChainEntry Settings::chain() const
{
    ChainEntry current;
    if (chains.isEmpty())
        current.name = chainNameFor(base_url, url_port);
    else
        current = chains[qBound(0, currentChain, chains.size() - 1)];
    current.base_url = base_url;
    current.url_port = url_port;
    current.history_api = history_api;
    return current;
}

void Settings::ensureChains()
{
    if (!chains.isEmpty())
        return;
    chains = {chain()};
    currentChain = 0;
}

void Settings::useChain(int index)
{
    ensureChains();
    if (index < 0 || index >= chains.size())
        return;
    chains[qBound(0, currentChain, chains.size() - 1)] = chain();
    currentChain = index;
    base_url = chains[index].base_url;
    url_port = chains[index].url_port;
    history_api = chains[index].history_api;
}
