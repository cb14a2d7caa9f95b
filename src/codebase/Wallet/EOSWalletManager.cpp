#include "Wallet/EOSWalletManager.h"

#include "Chain/SignedTransaction.h"
#include "Crypto/EosKey.h"
#include "Wallet/OwnerOnlyFile.h"
#include "Wallet/PasswordsText.h"
#include "Wallet/SecretStrings.h"
#include "Wallet/WalletMessages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A name becomes a file name inside the data folder: it may not reach out of
// it, and may not make a hidden file, which openAll would never find again.
bool isValidWalletName(const QString& name)
{
    if (name.isEmpty() || name.startsWith('.') || name.contains('/') || name.contains('\\'))
        return false;
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

void warn(const QString& text)
{
    WalletMessages::show(WalletMessages::Severity::Warning, "Error", text);
}

bool exists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

EOSWalletManager* EOSWalletManager::instance()
{
    static EOSWalletManager manager;
    return &manager;
}

EOSWalletManager::EOSWalletManager()
    : walletDir(QDir::currentPath() + "/data")
{
    if (!exists(walletDir))
        QDir().mkpath(walletDir);
    loadPasswords();
}

EOSWalletManager::~EOSWalletManager()
{
    cleanseValues(passwords);
}

QString EOSWalletManager::passwordsFilePath() const
{
    return walletDir + "/password";
}

void EOSWalletManager::loadPasswords()
{
    QFile file(passwordsFilePath());
    // Unbuffered: the text is read straight into the array that is cleansed.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return;
    QByteArray text = file.readAll();
    const bool read = readPasswordsText(text.constData(), size_t(text.size()), passwords);
    const QJsonDocument document = read ? QJsonDocument() : QJsonDocument::fromJson(text);
    cleanseString(text);
    for (const QJsonValue& element : document.array()) {
        const QJsonObject entry = element.toObject();
        // A QJsonObject keeps its members in name order.
        if (!entry.isEmpty())
            passwords.insert(entry.begin().key(), entry.begin().value().toString());
    }
}

namespace {

// The saved-passwords text; through a JSON document only for names or
// passwords that need escapes.
SecretText passwordsText(const QMap<QString, QString>& passwords)
{
    SecretText direct;
    if (writePasswordsText(passwords, direct))
        return direct;
    QJsonArray entries;
    for (auto it = passwords.constBegin(); it != passwords.constEnd(); ++it)
        entries.append(QJsonObject {{it.key(), it.value()}});
    QByteArray text = QJsonDocument(entries).toJson();
    SecretText escaped(text.constBegin(), text.constEnd());
    cleanseString(text);
    return escaped;
}

} // namespace

void EOSWalletManager::savePasswords()
{
    const SecretText text = passwordsText(passwords);
    QString why;
    const bool written = writeOwnerOnlyFile(passwordsFilePath(), text.data(), qint64(text.size()), &why);
    if (!written)
        warn("The passwords file " + passwordsFilePath() + " could not be written: " + why +
            ". The password is kept only in memory until Ferrowick closes.");
}

// A key pair that could not be made leaves its WIF empty; that gives no
// password rather than the prefix alone.
QString EOSWalletManager::genPassword() const
{
    eos_key key;
    const QString password =
        key.wif_private_key.empty() ? QString() : passwordPrefix + QString::fromStdString(key.wif_private_key);
    cleanseString(key.wif_private_key);
    return password;
}

QString EOSWalletManager::create(const QString& name)
{
    if (!isValidWalletName(name)) {
        warn("The wallet name is not valid: it may not be empty, start with \".\", "
             "or contain \"/\", \"\\\" or control characters.");
        return QString();
    }
    const QString path = walletDir + "/" + name + walletFileExt;
    // A wallet held only in memory, because its file could not be written,
    // is taken as well: replacing it would drop its keys.
    if (exists(path) || wallets.contains(name)) {
        WalletMessages::show(WalletMessages::Severity::Critical, "Error", "Wallet " + name + " already exists!");
        return QString();
    }
    const QString password = genPassword();
    if (password.isEmpty()) {
        warn("Wallet " + name + " was not created: the system's random source gave no password.");
        return QString();
    }
    const QString absolutePath = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    EOSWallet wallet;
    wallet.setPassword(password);
    wallet.setWalletFilePath(absolutePath);
    wallet.unlock(password);
    QString why;
    if (!wallet.saveFile(absolutePath, &why))
        warn("The file of wallet " + name + " could not be written to " + absolutePath + ": " + why +
            ". The wallet is kept only in memory until Ferrowick closes.");
    wallet.lock();
    wallet.unlock(password);
    wallets.insert(name, wallet);
    return password;
}

void EOSWalletManager::open(const QString& fileName)
{
    EOSWallet wallet;
    wallet.setWalletFilePath(QDir(walletDir).absoluteFilePath(fileName));
    if (!wallet.loadFile(QString()))
        return;
    QString name = fileName;
    if (name.endsWith(walletFileExt, Qt::CaseInsensitive))
        name.chop(walletFileExt.size());
    wallets.insert(name, wallet);
    checkDefaultWallet(name);
}

void EOSWalletManager::openAll()
{
    // Matched here rather than by a name filter, which QDir would compile
    // into a regular expression, loading and running PCRE at every start.
    const QStringList files = QDir(walletDir).entryList(QDir::Files);
    for (const QString& file : files) {
        if (file.endsWith(walletFileExt, Qt::CaseInsensitive))
            open(file);
    }
}

void EOSWalletManager::checkDefaultWallet(const QString& name)
{
    if (name == defaultWalletName)
        defaultWalletExists = true;
}

bool EOSWalletManager::isLocked(const QString& name) const
{
    const auto it = wallets.constFind(name);
    return it != wallets.constEnd() && it->isLocked();
}

void EOSWalletManager::lock(const QString& name)
{
    const auto it = wallets.find(name);
    if (it != wallets.end() && !it->isLocked())
        it->lock();
}

void EOSWalletManager::lockAll()
{
    for (EOSWallet& wallet : wallets) {
        if (!wallet.isLocked())
            wallet.lock();
    }
}

void EOSWalletManager::unlock(const QString& name, const QString& password)
{
    const auto it = wallets.find(name);
    if (it != wallets.end() && it->isLocked())
        it->unlock(password);
}

bool EOSWalletManager::importKey(const QString& name, const QString& wif)
{
    const auto it = wallets.find(name);
    return it != wallets.end() && !it->isLocked() && it->importKey(wif);
}

QMap<QString, EOSWallet> EOSWalletManager::listKeys(wallet_state state) const
{
    QMap<QString, EOSWallet> matching;
    for (auto it = wallets.constBegin(); it != wallets.constEnd(); ++it) {
        if (state == state_all || state == int(it->isLocked()))
            matching.insert(it.key(), it.value());
    }
    return matching;
}

QVector<QPair<QString, bool>> EOSWalletManager::listWallets(wallet_state state) const
{
    QVector<QPair<QString, bool>> matching;
    for (auto it = wallets.constBegin(); it != wallets.constEnd(); ++it) {
        if (state == state_all || state == int(it->isLocked()))
            matching.append({it.key(), it->isLocked()});
    }
    return matching;
}

void EOSWalletManager::addPasswords(const QString& name, const QString& password)
{
    if (!wallets.contains(name)) {
        warn("No such wallet.");
        return;
    }
    passwords.insert(name, password);
    savePasswords();
}

QString EOSWalletManager::getPassword(const QString& name) const
{
    return passwords.value(name);
}

void EOSWalletManager::signTransaction(
    SignedTransaction& transaction, const std::vector<std::string>& requiredKeys, const TypeChainId& chainId) const
{
    for (const std::string& required : requiredKeys) {
        const QString publicKey = QString::fromStdString(required);
        for (const EOSWallet& wallet : wallets) {
            if (wallet.isLocked())
                continue;
            const QString wif = wallet.getPrivateKey(publicKey);
            if (wif.isEmpty())
                continue;
            const SecretBytes privateKey = privateKeyOfWif(wif);
            if (privateKey.empty())
                continue;
            transaction.sign(privateKey, chainId);
            return;
        }
    }
}
