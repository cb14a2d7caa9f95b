#include "Wallet/EOSWallet.h"

#include "Crypto/EosKey.h"
#include "Crypto/WalletCipher.h"
#include "Wallet/CanonicalContainer.h"
#include "Wallet/OwnerOnlyFile.h"
#include "Wallet/Packer.h"
#include "Wallet/RegularFile.h"
#include "Wallet/SealedContainer.h"
#include "Wallet/SecretStrings.h"
#include "Wallet/WalletMessages.h"

#include <QFile>

#include <algorithm>

namespace {

constexpr int blockSize = 16;
// The fewest bytes a key pair takes in the container, its two texts aside.
constexpr size_t minimumPairBytes = 38;

// QString's order, compared inline: key texts share their first characters
// and part soon after, and sorting many of them is all comparisons.
bool lessText(const QString& a, const QString& b)
{
    const QChar* x = a.constData();
    const QChar* y = b.constData();
    const int common = std::min(a.size(), b.size());
    for (int i = 0; i < common; ++i) {
        if (x[i] != y[i])
            return x[i] < y[i];
    }
    return a.size() < b.size();
}

sha512 digestOf(const QString& password)
{
    QByteArray utf8 = password.toUtf8();
    sha512 digest;
    digest.hash(utf8.constData(), unsigned(utf8.size()));
    cleanseString(utf8);
    return digest;
}

// How many leading UTF-16 units every public key text shares.
int sharedPrefix(const std::vector<WalletKey>& keys)
{
    if (keys.empty())
        return 0;
    const QString& first = keys.front().publicKey;
    int shared = first.size();
    for (const WalletKey& key : keys) {
        shared = std::min(shared, key.publicKey.size());
        const QChar* text = key.publicKey.constData();
        for (int i = 0; i < shared; ++i) {
            if (text[i] != first.at(i)) {
                shared = i;
                break;
            }
        }
    }
    return shared;
}

struct OrderEntry {
    quint64 units;
    int index;
};

// Sorts by units and keeps the given order among equal ones: a counting pass
// a byte, least significant first, which unlike comparisons never guesses a
// branch. A byte that is the same in every entry, as the high byte of each
// ASCII unit is, needs no pass.
void sortByUnits(std::vector<OrderEntry>& entries)
{
    quint64 anySet = 0;
    quint64 allSet = ~quint64(0);
    for (const OrderEntry& entry : entries) {
        anySet |= entry.units;
        allSet &= entry.units;
    }
    std::vector<OrderEntry> sorted(entries.size());
    for (int shift = 0; shift < 64; shift += 8) {
        if (((anySet ^ allSet) >> shift & 0xff) == 0)
            continue;
        size_t starts[257] = {};
        for (const OrderEntry& entry : entries)
            ++starts[(entry.units >> shift & 0xff) + 1];
        for (int byte = 0; byte < 256; ++byte)
            starts[byte + 1] += starts[byte];
        for (const OrderEntry& entry : entries)
            sorted[starts[entry.units >> shift & 0xff]++] = entry;
        entries.swap(sorted);
    }
}

// The positions of the keys in ascending public key order. Sorting looks at
// 64-bit numbers made of the four units after the shared prefix, which stand
// beside the positions in one array; only a tie reads the texts, which lie
// all over the heap.
std::vector<int> publicKeyOrder(const std::vector<WalletKey>& keys)
{
    const int shared = sharedPrefix(keys);
    std::vector<OrderEntry> entries(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        const QString& text = keys[i].publicKey;
        quint64 units = 0;
        // A text that ends early is padded with zero units, which sort first
        // as its shortness does.
        for (int j = shared; j < shared + 4; ++j)
            units = units << 16 | (j < text.size() ? text.at(j).unicode() : 0);
        entries[i] = {units, int(i)};
    }
    sortByUnits(entries);
    // Stable, so a key given twice keeps its first place and the later one is left out.
    const auto byText = [&](const OrderEntry& a, const OrderEntry& b) {
        return lessText(keys[size_t(a.index)].publicKey, keys[size_t(b.index)].publicKey);
    };
    for (auto run = entries.begin(); run != entries.end();) {
        const quint64 units = run->units;
        const auto end = std::find_if(run, entries.end(), [units](const OrderEntry& e) { return e.units != units; });
        if (end - run > 1)
            std::stable_sort(run, end, byText);
        run = end;
    }
    std::vector<int> order;
    order.reserve(entries.size());
    for (const OrderEntry& entry : entries)
        order.push_back(entry.index);
    return order;
}

// The file is the cipher text followed by 1 to 16 filler bytes that were
// never encrypted: the cipher text is the largest whole number of blocks
// shorter than the file.
size_t cipherTextLength(const std::vector<char>& file)
{
    return file.empty() ? 0 : (file.size() - 1) / blockSize * blockSize;
}

// Why bytes that no password unlocked cannot be a wallet file at all: its
// cipher text is followed by 1 to 16 zero bytes that are never encrypted, so
// 16 bytes or fewer hold no container, and other bytes there are those of a
// file cut short or overwritten. Empty when the bytes could be a wallet file
// written under another password.
QString damageOf(const std::vector<char>& file)
{
    if (file.size() <= size_t(blockSize))
        return QString("it is %1 bytes long, too short to hold a wallet").arg(file.size());
    const auto filler = file.begin() + std::ptrdiff_t(cipherTextLength(file));
    if (std::any_of(filler, file.end(), [](char c) { return c != '\0'; }))
        return "it does not end in the zero bytes that end every wallet file, as a file cut short or overwritten does";
    return QString();
}

} // namespace

void EOSWallet::setWalletFilePath(const QString& path)
{
    walletFilePath = path;
}

void EOSWallet::setPassword(const QString& password)
{
    if (!keys.isEmpty() && isLocked()) {
        WalletMessages::show(
            WalletMessages::Severity::Warning, "Error", "The wallet must be unlocked before the password can be set.");
        return;
    }
    checksum = digestOf(password);
    if (!isLocked())
        lock();
}

bool EOSWallet::isNew() const
{
    return keys.isEmpty();
}

bool EOSWallet::isLocked() const
{
    return checksum == sha512();
}

void EOSWallet::lock()
{
    if (isLocked())
        return;
    encryptKeys();
    keys.clear();
    labels.clear();
    checksum = sha512();
}

bool EOSWallet::passwordMatches(const QString& password) const
{
    return !isLocked() && !password.isEmpty() && digestOf(password) == checksum;
}

bool EOSWallet::unlock(const QString& password, QString* error)
{
    if (password.isEmpty())
        return !isLocked();
    const QString source = unreadCipherFile;
    QString unread;
    if (!readCipher(&unread)) {
        if (error)
            *error = "the file " + source + " could not be read: " + unread;
        return false;
    }
    const sha512 digest = digestOf(password);
    plain_keys plain;
    Packer::unpack(aes_decrypt(digest, cipherKeys.data(), cipherTextLength(cipherKeys)), plain);
    // A container written under another digest would have every later save
    // encrypted under a key that no password gives, so only the password's
    // own digest unlocks; anything else leaves the wallet locked and empty.
    if (plain.checksum == digest) {
        keys = plain.keys;
        labels = plain.labels;
        checksum = digest;
        return true;
    }
    keys.clear();
    checksum = sha512();
    const QString damage = damageOf(cipherKeys);
    if (error && !damage.isEmpty())
        *error = "the file " + walletFilePath + " is damaged: " + damage;
    // Bytes read for this unlock are let go again: the next one reads the
    // file as it is then, mended perhaps.
    if (!source.isEmpty()) {
        unreadCipherFile = source;
        std::vector<char>().swap(cipherKeys);
    }
    return false;
}

void EOSWallet::encryptKeys()
{
    if (isLocked())
        return;
    const plain_keys plain {checksum, keys, labels};
    // An earlier cipher text short beside the new one has little to keep (that
    // of an empty wallet given many keys): the file is made afresh in one
    // buffer. A longer one keeps its blocks before the first change.
    const bool shortBeside = cipherKeys.size() < size_t(keys.size()) * minimumPairBytes / 2;
    if (!shortBeside || !sealCanonicalContainer(checksum, plain, canonicalContainerLength(plain), cipherKeys))
        aes_reencrypt(checksum, Packer::pack(plain), cipherKeys);
    unreadCipherFile.clear();
}

bool EOSWallet::saveFile(const QString& path, QString* error)
{
    const QString target = path.isEmpty() ? walletFilePath : path;
    if (target.isEmpty()) {
        if (error)
            *error = "the wallet has no file";
        return false;
    }
    const QString source = unreadCipherFile;
    QString unread;
    if (!readCipher(&unread)) {
        if (error)
            *error = "the bytes it keeps could not be read from " + source + ": " + unread;
        return false;
    }
    encryptKeys();
    return writeOwnerOnlyFile(target, cipherKeys.data(), qint64(cipherKeys.size()), error);
}

bool EOSWallet::loadFile(const QString& path, QString* error)
{
    const QString source = path.isEmpty() ? walletFilePath : path;
    FileRead file;
    if (!source.isEmpty())
        file = readRegularFile(source);
    if (file.status != FileRead::Status::Read) {
        if (error)
            *error = source.isEmpty() ? "the wallet has no file" : file.reason;
        return false;
    }
    cipherKeys.assign(file.bytes.constBegin(), file.bytes.constEnd());
    unreadCipherFile.clear();
    return true;
}

bool EOSWallet::takeFile(const QString& path, QString* error)
{
    const FileRead file = checkRegularFile(path);
    if (file.status != FileRead::Status::Read) {
        if (error)
            *error = file.reason;
        return false;
    }
    walletFilePath = path;
    unreadCipherFile = path;
    std::vector<char>().swap(cipherKeys);
    return true;
}

bool EOSWallet::readCipher(QString* error)
{
    if (unreadCipherFile.isEmpty())
        return true;
    const FileRead file = readRegularFile(unreadCipherFile);
    if (file.status != FileRead::Status::Read) {
        *error = file.status == FileRead::Status::Missing ? QString("it is no longer there") : file.reason;
        return false;
    }
    cipherKeys.assign(file.bytes.constBegin(), file.bytes.constEnd());
    unreadCipherFile.clear();
    return true;
}

bool EOSWallet::importKey(const eos_key& key)
{
    return add(QString::fromStdString(key.eos_public_key), key.wif_private_key);
}

bool EOSWallet::importKey(const QString& wif)
{
    // Checked before the public key is derived, which costs a point multiplication.
    if (isLocked() || wif.isEmpty())
        return false;
    const SecretText text = secretUtf8(wif);
    if (!add(QString::fromStdString(eos_key::get_eos_public_key_by_wif(viewOf(text))), text))
        return false;
    QString why;
    if (saveFile(QString(), &why))
        return true;
    WalletMessages::show(WalletMessages::Severity::Warning, "Error",
        "The wallet file " + walletFilePath + " could not be written: " + why +
            ". The key is kept only in memory until Ferrowick closes.");
    return false;
}

KeysImport EOSWallet::importKeys(const std::vector<WalletKey>& newKeys)
{
    KeysImport result;
    if (isLocked())
        return result;
    // In public key order the keys of an empty wallet each go at the end,
    // and the others each where the search for them ends: no search twice.
    const bool appending = keys.isEmpty();
    const QString* lastAdded = nullptr;
    for (int index : publicKeyOrder(newKeys)) {
        const WalletKey& key = newKeys[size_t(index)];
        if (appending ? addLast(key, lastAdded) : add(key.publicKey, key.wif)) {
            ++result.added;
            if (!key.label.isEmpty())
                labels.insert(key.publicKey, key.label);
        } else
            result.leftOut.append(index);
    }
    std::sort(result.leftOut.begin(), result.leftOut.end());
    const bool written = result.added == 0 || saveFile(QString(), &result.saveError);
    result.outcome = written ? KeysImport::Outcome::saved : KeysImport::Outcome::notSaved;
    return result;
}

bool EOSWallet::setLabels(const QMap<QString, QString>& byPublicKey, QString* error)
{
    if (isLocked())
        return false;
    for (auto it = byPublicKey.constBegin(); it != byPublicKey.constEnd(); ++it) {
        if (keys.contains(it.key()))
            labels.insert(it.key(), it.value());
    }
    return saveFile(QString(), error);
}

QMap<QString, QString> EOSWallet::listLabels() const
{
    return labels;
}

SecretText EOSWallet::getPrivateKey(const QString& publicKey) const
{
    return keys.value(publicKey);
}

QStringList EOSWallet::publicKeys() const
{
    return keys.keys();
}

QMap<QString, QString> EOSWallet::listKeys() const
{
    QMap<QString, QString> plain;
    for (auto it = keys.constBegin(); it != keys.constEnd(); ++it)
        plain.insert(plain.constEnd(), it.key(), plainQString(it.value()));
    return plain;
}

// No pair is ever stored under an empty public key text: that is what the
// key routines give for a text that does not decode.
bool EOSWallet::add(const QString& publicKey, const SecretText& wif)
{
    if (isLocked() || wif.empty() || publicKey.isEmpty())
        return false;
    const auto at = keys.lowerBound(publicKey);
    if (at != keys.end() && at.key() == publicKey)
        return false;
    // The new key goes right before the bound: the hint saves a second search.
    keys.insert(at, publicKey, wif);
    return true;
}

// For keys given in ascending order to a wallet that held none: each is new
// unless it repeats the one added last, which the map would have to walk to.
bool EOSWallet::addLast(const WalletKey& key, const QString*& lastAdded)
{
    if (key.wif.empty() || key.publicKey.isEmpty() || (lastAdded && *lastAdded == key.publicKey))
        return false;
    keys.insert(keys.constEnd(), key.publicKey, key.wif);
    lastAdded = &key.publicKey;
    return true;
}
