/*
 * Holds the wallets in memory by name, filled from disk by open and openAll or by create, and
 * serves requests by looking up a name or scanning the map for a public key. Construction reads
 * only the saved passwords; wallet files enter the map once openAll or open is called. Saved
 * passwords take a separate path: from their file into a map, then into a keyring if useKeyring is
 * given one that answers, while addPasswords and getPassword fall back on that map and file. What
 * that first read found is remembered, because it decides whether later saves may touch the file.
 */
#include "Wallet/EOSWalletManager.h"

#include "Chain/SignedTransaction.h"
#include "Crypto/EosKey.h"
#include "Wallet/MoveAside.h"
#include "Wallet/OwnerOnlyFile.h"
#include "Wallet/PasswordsText.h"
#include "Wallet/RegularFile.h"
#include "Wallet/SecretStrings.h"
#include "Wallet/WalletMessages.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <memory>

namespace {

// A name becomes a file name inside the data folder: it may not reach out of
// it, and may not make a hidden file, which openAll would never find again.
bool isValidWalletName(const QString& name)
{
    // The leading-dot test also refuses "." and "..". Dots elsewhere are harmless once both
    // separators are barred: "a..b" is accepted and becomes "a..b.wallet".
    if (name.isEmpty() || name.startsWith('.') || name.contains('/') || name.contains('\\'))
        return false;
    for (const QChar c : name) {
        // This category covers newline, tab and the null character, among others.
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
    // QFileInfo::exists follows links and is false for a link whose target is gone. The second
    // test makes such a link count as present, so create treats the name as taken instead of
    // writing through it.
    return info.exists() || info.isSymLink();
}

// The store the start-up made; it clears this as it goes.
EOSWalletManager* applicationStore = nullptr;

} // namespace

EOSWalletManager* EOSWalletManager::instance()
{
    return applicationStore;
}

std::unique_ptr<EOSWalletManager> EOSWalletManager::makeInstance(const QString& dataFolder)
{
    if (applicationStore)
        return nullptr;
    auto store = std::make_unique<EOSWalletManager>(dataFolder);
    // A plain pointer beside the caller's ownership. It is set only after construction has
    // finished, and the destructor resets it, so instance() does not return a store that is gone.
    applicationStore = store.get();
    return store;
}

EOSWalletManager::EOSWalletManager()
    : EOSWalletManager(QDir::currentPath() + "/data")
{
}

EOSWalletManager::EOSWalletManager(const QString& dataFolder)
    : walletDir(dataFolder)
{
    if (!exists(walletDir))
        QDir().mkpath(walletDir);
    // Needs walletDir, which the initializer list has already set. The result is kept because
    // savePasswords consults notMoved before it writes.
    passwordsNotice = loadPasswords();
}

EOSWalletManager::~EOSWalletManager()
{
    // Stores constructed directly may come and go while the application's own one lives; without
    // the comparison, destroying one of them would make instance() return null.
    if (applicationStore == this)
        applicationStore = nullptr;
    cleanseValues(passwords);
}

QString EOSWalletManager::passwordsFilePath() const
{
    return walletDir + "/password";
}

PasswordsFileNotice EOSWalletManager::loadPasswords()
{
    PasswordsFileNotice notice;
    notice.path = passwordsFilePath();
    FileRead file = readRegularFile(notice.path);
    // An empty file is no JSON array, so without this test it would be reported and moved aside.
    // Both cases return a notice that holds only the path.
    if (file.status == FileRead::Status::Missing || (file.status == FileRead::Status::Read && file.bytes.isEmpty()))
        return notice;
    // The layout Ferrowick writes is read without a JSON document, which
    // would keep copies of the passwords; anything else is left to Qt.
    const bool read = file.status == FileRead::Status::Read &&
        readPasswordsText(file.bytes.constData(), size_t(file.bytes.size()), passwords);
    // When the direct reader succeeded the document stays null, its array is empty, and the loop
    // at the end adds nothing. The parse has to come before the bytes are wiped on the next line.
    const QJsonDocument document = read ? QJsonDocument() : QJsonDocument::fromJson(file.bytes);
    cleanseString(file.bytes);
    // A refused file is tested first so that its own reason is reported, not the message about the
    // JSON array.
    if (file.status == FileRead::Status::Refused)
        notice.unreadable = file.reason;
    else if (!read && !document.isArray())
        notice.unreadable = "it does not hold a JSON array of saved passwords";
    if (!notice.unreadable.isEmpty()) {
        // If the move fails, notMoved receives the reason, and that text later keeps savePasswords
        // from overwriting the file.
        notice.movedTo = moveAside(notice.path, QDateTime::currentDateTimeUtc(), &notice.notMoved);
        return notice;
    }
    // Each element is expected to be an object with one member, wallet name to password. Elements
    // that are not objects become empty ones and are skipped. A repeated name keeps its last
    // password: [{"a":"x"},{"a":"y"}] leaves "y" for "a".
    for (const QJsonValue& element : document.array()) {
        const QJsonObject entry = element.toObject();
        // A QJsonObject keeps its members in name order.
        if (!entry.isEmpty())
            passwords.insert(entry.begin().key(), entry.begin().value().toString());
    }
    return notice;
}

const PasswordsFileNotice& EOSWalletManager::passwordsFileNotice() const
{
    return passwordsNotice;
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
    // One object per wallet, the same layout the loop in loadPasswords reads back.
    for (auto it = passwords.constBegin(); it != passwords.constEnd(); ++it)
        entries.append(QJsonObject {{it.key(), it.value()}});
    QByteArray text = QJsonDocument(entries).toJson();
    SecretText escaped(text.constBegin(), text.constEnd());
    // A QByteArray does not clear itself as a SecretText does, so it is wiped as soon as its
    // content has been copied.
    cleanseString(text);
    return escaped;
}

} // namespace

void EOSWalletManager::savePasswords()
{
    const SecretText text = passwordsText(passwords);
    // This preset reason is shown only when the write is skipped because of kept; otherwise
    // writeOwnerOnlyFile is handed the variable for its own reason.
    QString why = "it could not be read at start-up nor moved aside, so it is left as it was";
    const bool kept = !passwordsNotice.notMoved.isEmpty();
    // The order matters: when kept is true the write is not attempted, so the file that could be
    // neither read nor moved is not overwritten. The text holds the whole map, not just the newest
    // password.
    const bool written = !kept && writeOwnerOnlyFile(passwordsFilePath(), text.data(), qint64(text.size()), &why);
    if (!written)
        warn("The passwords file " + passwordsFilePath() + " could not be written: " + why +
            ". The password is kept only in memory until Ferrowick closes.");
}

// A key pair that could not be made leaves its WIF empty; that gives no
// password rather than the prefix alone.
QString EOSWalletManager::genPassword() const
{
    const eos_key key;
    const SecretText& wif = key.wif_private_key;
    if (wif.empty())
        return QString();
    // Written in place: a QString of the WIF alone would be one more copy.
    QString password(passwordPrefix.size() + int(wif.size()), Qt::Uninitialized);
    // The string starts uninitialized, and these two copies fill it completely: the prefix takes
    // indexes 0 and 1, the WIF the rest from index 2. A WIF of 51 characters gives a password of
    // 53.
    std::copy(passwordPrefix.constBegin(), passwordPrefix.constEnd(), password.begin());
    std::transform(wif.begin(), wif.end(), password.begin() + passwordPrefix.size(), [](char c) { return QChar(c); });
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
    // An absolute path keeps the wallet tied to its file even if the working directory changes
    // later.
    const QString absolutePath = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    EOSWallet wallet;
    // setPassword encrypts the still empty key set and leaves the wallet locked, so it must be
    // unlocked with the same password before it can take keys.
    wallet.setPassword(password);
    wallet.setWalletFilePath(absolutePath);
    wallet.unlock(password);
    QString why;
    if (!wallet.saveFile(absolutePath, &why))
        warn("The file of wallet " + name + " could not be written to " + absolutePath + ": " + why +
            ". The wallet is kept only in memory until Ferrowick closes.");
    // Sends the wallet through one full lock and unlock with the generated password. It is then
    // stored unlocked, so keys can be imported without asking for the password again.
    wallet.lock();
    wallet.unlock(password);
    wallets.insert(name, wallet);
    return password;
}

bool EOSWalletManager::open(const QString& fileName, QString* error)
{
    EOSWallet wallet;
    // A refused file returns before the map is touched, so a wallet already held under that name
    // stays.
    if (!wallet.takeFile(QDir(walletDir).absoluteFilePath(fileName), error))
        return false;
    QString name = fileName;
    // The extension is matched in any letter case but the rest of the name keeps its own:
    // "Main.WALLET" is held as "Main".
    if (name.endsWith(walletFileExt, Qt::CaseInsensitive))
        name.chop(walletFileExt.size());
    wallets.insert(name, wallet);
    checkDefaultWallet(name);
    return true;
}

QStringList EOSWalletManager::openAll()
{
    // Matched here rather than by a name filter, which QDir would compile
    // into a regular expression, loading and running PCRE at every start.
    // System entries (FIFOs, devices, broken links) are listed too, so that
    // a wallet name that is not a wallet file is reported, not passed over.
    const QStringList files = QDir(walletDir).entryList(QDir::Files | QDir::System);
    QStringList refused;
    for (const QString& file : files) {
        // Declared inside the loop so that one file's reason cannot be reported for the next. A
        // file that vanished after the listing fails with an empty reason and is passed over.
        QString why;
        if (file.endsWith(walletFileExt, Qt::CaseInsensitive) && !open(file, &why) && !why.isEmpty())
            refused.append(QDir(walletDir).absoluteFilePath(file) + ": " + why);
    }
    return refused;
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
    // A locked wallet has neither keys nor a password digest to encrypt with, so lock is called
    // only on an unlocked one.
    if (it != wallets.end() && !it->isLocked())
        it->lock();
}

void EOSWalletManager::lockAll()
{
    // Iterates by reference: locking a copy would leave the keys readable in the map.
    for (EOSWallet& wallet : wallets) {
        if (!wallet.isLocked())
            wallet.lock();
    }
}

bool EOSWalletManager::unlock(const QString& name, const QString& password, QString* error)
{
    const auto it = wallets.find(name);
    if (it == wallets.end())
        return false;
    // The password is not looked at here, so a wrong one also gives true for an unlocked wallet.
    // To test a password, use passwordMatches, as privateKeyFor does.
    if (!it->isLocked())
        return true;
    QString why;
    const bool unlocked = it->unlock(password, &why);
    // For a wrong password the caller's text is left as it was passed in, not emptied.
    if (error && !why.isEmpty())
        *error = "Wallet " + name + " stays locked: " + why + ".";
    return unlocked;
}

SecretText EOSWalletManager::privateKeyFor(const QString& name, const QString& password, const QString& publicKey) const
{
    const auto it = wallets.find(name);
    // An unlocked wallet is not enough: the password must match too. passwordMatches is false for
    // a locked wallet, so no separate lock test is needed.
    if (it == wallets.end() || !it->passwordMatches(password))
        return SecretText();
    return it->getPrivateKey(publicKey);
}

KeysImport EOSWalletManager::importKey(const QString& name, const PrivateKeyReading& reading)
{
    // Passes one blank key instead of returning early, so the wallet itself accounts for the key
    // it leaves out.
    if (reading.fault != PrivateKeyFault::none)
        return importKeys(name, {WalletKey()});
    return importKeys(name, {{QString::fromStdString(reading.publicKey), reading.wif}});
}

KeysImport EOSWalletManager::importKeys(const QString& name, const std::vector<WalletKey>& keys)
{
    const auto it = wallets.find(name);
    return it != wallets.end() ? it->importKeys(keys) : KeysImport();
}

bool EOSWalletManager::setLabels(const QString& name, const QMap<QString, QString>& byPublicKey)
{
    const auto it = wallets.find(name);
    return it != wallets.end() && it->setLabels(byPublicKey);
}

QMap<QString, EOSWallet> EOSWalletManager::listKeys(wallet_state state) const
{
    // The result holds independent copies. Locking or changing one does not affect the wallet held
    // here, and a copy of an unlocked wallet carries its keys with it.
    QMap<QString, EOSWallet> matching;
    for (auto it = wallets.constBegin(); it != wallets.constEnd(); ++it) {
        // Apart from state_all, the state is compared with the lock flag as a number: 1 selects
        // locked wallets, 0 unlocked ones.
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

QString EOSWalletManager::useKeyring(std::unique_ptr<PasswordKeyring> store)
{
    // Installed before anything is moved, and it stays installed even when the move below stops
    // early. A null store turns the keyring off.
    keyring = std::move(store);
    if (!keyring || passwords.isEmpty())
        return QString();
    for (auto it = passwords.constBegin(); it != passwords.constEnd(); ++it) {
        const PasswordKeyring::Reply reply = keyring->write(it.key(), it.value());
        // Nothing has been removed at this point, so the map and the file go on serving as before.
        if (reply.status == PasswordKeyring::Status::Absent)
            return QString();
        // If the third of five writes fails, the first two passwords are in both places. The file
        // still holds all five, so nothing is lost.
        if (reply.status != PasswordKeyring::Status::Done)
            return "The saved password of wallet " + it.key() +
                " could not be moved into the keyring: " + reply.reason + ". The saved passwords stay in " +
                passwordsFilePath() + ".";
    }
    // Comes after the last successful write, and before the map is emptied: if the removal fails,
    // getPassword can still fall back on the map.
    if (!QFile::remove(passwordsFilePath()))
        return "The saved passwords are now in the keyring, but " + passwordsFilePath() +
            " could not be removed; it still holds them.";
    // Clearing the map only releases the strings, so their contents are wiped first.
    cleanseValues(passwords);
    passwords.clear();
    return QString();
}

void EOSWalletManager::addPasswords(const QString& name, const QString& password)
{
    if (!wallets.contains(name)) {
        warn("No such wallet.");
        return;
    }
    // Having no keyring object is turned into the Absent reply, so it takes the same route to the
    // passwords file as a keyring that does not answer.
    const PasswordKeyring::Reply reply =
        keyring ? keyring->write(name, password) : PasswordKeyring::Reply {PasswordKeyring::Status::Absent, {}, {}};
    if (reply.status == PasswordKeyring::Status::Done)
        return;
    if (reply.status != PasswordKeyring::Status::Absent) {
        warn("The password of wallet " + name + " could not be saved in the keyring: " + reply.reason +
            ". It is not saved.");
        return;
    }
    // Replaces a password saved earlier for the same name.
    passwords.insert(name, password);
    savePasswords();
}

QString EOSWalletManager::getPassword(const QString& name) const
{
    if (keyring) {
        const PasswordKeyring::Reply reply = keyring->read(name);
        // Any other outcome, a failed read included, falls through to the map, which gives an
        // empty text for a name without a saved password.
        if (reply.status == PasswordKeyring::Status::Done)
            return reply.password;
    }
    return passwords.value(name);
}

void EOSWalletManager::signTransaction(
    SignedTransaction& transaction, const std::vector<std::string>& requiredKeys, const TypeChainId& chainId) const
{
    // The order of the required keys outranks that of the wallets. With K1 and K2 required, wallet
    // "a" holding K2 and wallet "b" holding K1, the signature is made with K1 from "b".
    for (const std::string& required : requiredKeys) {
        const QString publicKey = QString::fromStdString(required);
        for (const EOSWallet& wallet : wallets) {
            if (wallet.isLocked())
                continue;
            const SecretText wif = wallet.getPrivateKey(publicKey);
            if (wif.empty())
                continue;
            const SecretBytes privateKey = eos_key::get_private_key_by_wif(viewOf(wif));
            // A text that does not decode is not the end of the search: another wallet may hold
            // the same public key, and after that the next required key is tried.
            if (privateKey.empty())
                continue;
            transaction.sign(privateKey, chainId);
            // Leaves both loops, so one call adds at most one signature however many required keys
            // are held.
            return;
        }
    }
}

QString EOSWalletManager::unlockedHolder(const QString& publicKey) const
{
    for (auto wallet = wallets.constBegin(); wallet != wallets.constEnd(); ++wallet) {
        if (!wallet->isLocked() && !wallet->getPrivateKey(publicKey).empty())
            return wallet.key();
    }
    return QString();
}

QStringList EOSWalletManager::unlockedPublicKeys() const
{
    // Grouped by wallet in name order. A key held by two unlocked wallets appears twice.
    QStringList keys;
    for (const EOSWallet& wallet : wallets) {
        if (!wallet.isLocked())
            keys += wallet.publicKeys();
    }
    return keys;
}

QStringList EOSWalletManager::lockedWalletNames() const
{
    QStringList names;
    for (auto wallet = wallets.constBegin(); wallet != wallets.constEnd(); ++wallet) {
        if (wallet->isLocked())
            names << wallet.key();
    }
    return names;
}

std::string EOSWalletManager::signDigest(const QString& publicKey, const Digest& digest) const
{
    // A name returned here is in the map, so the lookup below cannot miss. Only this first holder
    // is tried: if its key does not decode, the result is empty, whereas signTransaction would go
    // on to the next wallet.
    const QString holder = unlockedHolder(publicKey);
    if (holder.isEmpty())
        return std::string();
    // The private key text is a temporary that lives until the end of this statement, so the view
    // of it stays valid during the decoding. Storing the view in a variable would leave it
    // dangling.
    const SecretBytes privateKey =
        eos_key::get_private_key_by_wif(viewOf(wallets.constFind(holder)->getPrivateKey(publicKey)));
    return privateKey.empty() ? std::string() : SignedTransaction::signDigest(privateKey, digest);
}
