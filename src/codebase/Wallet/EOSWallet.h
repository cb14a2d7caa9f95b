#pragma once

#include "Crypto/SecretBytes.h"
#include "Crypto/Sha512.h"
#include "Wallet/WalletKey.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <vector>

class eos_key;

// One wallet: the encrypted bytes of its file and, while unlocked, its key
// pairs (public key text to private key WIF text) and the SHA-512 digest of
// its password. It is locked exactly when that digest is all zero, and then
// holds no keys. A plain value: copies are independent. The WIF texts are
// secret texts, which clear themselves when the last copy lets go of them.
class EOSWallet {
public:
    void setWalletFilePath(const QString& path);
    // Encrypts the current keys under the new password and locks; the file
    // is not written.
    void setPassword(const QString& password);

    bool isNew() const;
    bool isLocked() const;

    // Keeps the keys only as cipher bytes; the file is not written.
    void lock();
    // Unlocks when the container decrypted with this password parses and was
    // written under it; otherwise the wallet is left locked and empty. An
    // empty password does nothing. The cipher bytes of a file taken with
    // takeFile are read here, and kept only once they unlock. True when the
    // wallet is unlocked afterwards. When it is not because of its file (it
    // could not be read, or its bytes are no wallet file's whatever the
    // password), error receives why; a wrong password leaves error empty.
    bool unlock(const QString& password, QString* error = nullptr);
    void encryptKeys();

    // An empty path means the wallet's own file. error, when given, receives
    // why a save or load failed. A locked wallet whose cipher bytes are still
    // only in its file reads them first.
    bool saveFile(const QString& path, QString* error = nullptr);
    // Reads only a regular file of at most maxDataFileSize bytes: a symbolic
    // link, a FIFO or a device is refused. The reason is empty for a file
    // that does not exist.
    bool loadFile(const QString& path, QString* error = nullptr);
    // For a new, locked wallet: makes the file at path its own after those
    // checks of loadFile that the file's status can decide, and leaves its
    // bytes to be read when first needed. False, with the reason as loadFile
    // gives it, when the file is refused or not there.
    bool takeFile(const QString& path, QString* error = nullptr);

    // Adds a generated pair without writing the file.
    bool importKey(const eos_key& key);
    // Adds a WIF private key and writes the file. False when locked, for an
    // empty text, one that yields no public key or a key already held, and
    // when the file cannot be written; in that last case the key is kept in
    // memory and the user is warned.
    bool importKey(const QString& wif);
    // Adds every key whose public key is not held yet and writes the file
    // once; the user is told nothing.
    KeysImport importKeys(const std::vector<WalletKey>& newKeys);

    // Gives each held key among them its label and writes the file; false
    // when locked or when the file cannot be written.
    bool setLabels(const QMap<QString, QString>& byPublicKey, QString* error = nullptr);

    // Whether the password is the one this unlocked wallet was unlocked or
    // made with; the wallet stays as it is either way. False when locked.
    bool passwordMatches(const QString& password) const;
    // The WIF text held for a public key, or empty.
    SecretText getPrivateKey(const QString& publicKey) const;
    // The public key texts held, in order.
    QStringList publicKeys() const;
    // Plain copies of the pairs, for a page that shows them and for checks:
    // the caller clears them with cleanseValues once done.
    QMap<QString, QString> listKeys() const;
    // Public key text to label, for the keys that have one.
    QMap<QString, QString> listLabels() const;

private:
    // Reads the cipher bytes when they are still only in the file takeFile
    // took; error receives why that failed, as loadFile words it.
    bool readCipher(QString* error);
    bool add(const QString& publicKey, const SecretText& wif);
    bool addLast(const WalletKey& key, const QString*& lastAdded);

    QString walletFilePath;
    // The file whose bytes stand for cipherKeys until they are read; empty
    // once cipherKeys holds them.
    QString unreadCipherFile;
    std::vector<char> cipherKeys;
    QMap<QString, SecretText> keys;
    QMap<QString, QString> labels;
    sha512 checksum;
};
