#include "Wallet/EOSWallet.h"

#include "Crypto/EosKey.h"
#include "Crypto/WalletCipher.h"
#include "Wallet/OwnerOnlyFile.h"
#include "Wallet/Packer.h"
#include "Wallet/SecretStrings.h"
#include "Wallet/WalletMessages.h"

#include <QFile>

namespace {

constexpr int blockSize = 16;

sha512 digestOf(const QString& password)
{
    QByteArray utf8 = password.toUtf8();
    sha512 digest;
    digest.hash(utf8.constData(), unsigned(utf8.size()));
    cleanseString(utf8);
    return digest;
}

// The file is the cipher text followed by 1 to 16 filler bytes that were
// never encrypted: the cipher text is the largest whole number of blocks
// shorter than the file.
size_t cipherTextLength(const std::vector<char>& file)
{
    return file.empty() ? 0 : (file.size() - 1) / blockSize * blockSize;
}

} // namespace

EOSWallet::~EOSWallet()
{
    cleanseValues(keys);
}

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
    cleanseValues(keys);
    keys.clear();
    checksum = sha512();
}

void EOSWallet::unlock(const QString& password)
{
    if (password.isEmpty())
        return;
    const sha512 digest = digestOf(password);
    plain_keys plain;
    Packer::unpack(aes_decrypt(digest, cipherKeys.data(), cipherTextLength(cipherKeys)), plain);
    // A container written under another digest would have every later save
    // encrypted under a key that no password gives, so only the password's
    // own digest unlocks; anything else leaves the wallet locked and empty.
    if (plain.checksum == digest) {
        keys = plain.keys;
        checksum = digest;
    } else {
        cleanseValues(plain.keys);
        cleanseValues(keys);
        keys.clear();
        checksum = sha512();
    }
}

void EOSWallet::encryptKeys()
{
    if (isLocked())
        return;
    cipherKeys = aes_encrypt(checksum, Packer::pack(plain_keys {checksum, keys}));
}

bool EOSWallet::saveFile(const QString& path, QString* error)
{
    const QString target = path.isEmpty() ? walletFilePath : path;
    if (target.isEmpty()) {
        if (error)
            *error = "the wallet has no file";
        return false;
    }
    encryptKeys();
    return writeOwnerOnlyFile(target, cipherKeys.data(), qint64(cipherKeys.size()), error);
}

bool EOSWallet::loadFile(const QString& path)
{
    const QString source = path.isEmpty() ? walletFilePath : path;
    if (source.isEmpty())
        return false;
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    cipherKeys.assign(bytes.constBegin(), bytes.constEnd());
    return true;
}

bool EOSWallet::importKey(const eos_key& key)
{
    return add(QString::fromStdString(key.eos_public_key), QString::fromStdString(key.wif_private_key));
}

bool EOSWallet::importKey(const QString& wif)
{
    // Checked before the public key is derived, which costs a point multiplication.
    if (isLocked() || wif.isEmpty())
        return false;
    const QString publicKey = publicKeyOfWif(wif);
    if (!add(publicKey, wif))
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
    for (size_t i = 0; i < newKeys.size(); ++i) {
        if (add(newKeys[i].publicKey, newKeys[i].wif))
            ++result.added;
        else
            result.leftOut.append(int(i));
    }
    const bool written = result.added == 0 || saveFile(QString(), &result.saveError);
    result.outcome = written ? KeysImport::Outcome::saved : KeysImport::Outcome::notSaved;
    return result;
}

QString EOSWallet::getPrivateKey(const QString& publicKey) const
{
    return keys.value(publicKey);
}

QMap<QString, QString> EOSWallet::listKeys() const
{
    return keys;
}

// No pair is ever stored under an empty public key text: that is what the
// key routines give for a text that does not decode.
bool EOSWallet::add(const QString& publicKey, const QString& wif)
{
    if (isLocked() || wif.isEmpty() || publicKey.isEmpty() || keys.contains(publicKey))
        return false;
    keys.insert(publicKey, wif);
    return true;
}
