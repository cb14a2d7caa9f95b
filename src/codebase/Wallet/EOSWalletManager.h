#pragma once

#include "Crypto/PrivateKeyText.h"
#include "Wallet/EOSWallet.h"
#include "Wallet/KeyKeeper.h"
#include "Wallet/KeySigner.h"
#include "Wallet/PasswordKeyring.h"
#include "Wallet/WalletState.h"

#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>
#include <string>
#include <vector>

class SignedTransaction;
class TypeChainId;

// What reading the saved-passwords file found when it could not be used. A
// file that is not one Ferrowick wrote is moved aside rather than overwritten
// by the next save; unreadable is empty when the file was read or missing.
struct PasswordsFileNotice {
    QString path;
    // Why the file could not be read.
    QString unreadable;
    // Where the file was moved; empty when it could not be.
    QString movedTo;
    // Why it could not be moved; it is then left in place and not written.
    QString notMoved;
};

// Owns every wallet of a data folder by name: finds wallet files there,
// creates wallets with generated passwords, locks, unlocks, imports keys,
// keeps the passwords the user chose to save (file "password" there) and
// signs with the keys of unlocked wallets. Names are compared exactly.
// Operations on a name it does not hold do nothing. The start-up makes the
// application's one store and hands it to the window, the pages and the
// jobs; a test makes its own.
class EOSWalletManager final : public KeySigner, public KeyKeeper {
public:
    // The store makeInstance made, while its owner keeps it; null otherwise.
    // Only the start-up reaches for it: everything else is handed the store.
    static EOSWalletManager* instance();
    // Makes the application's store on dataFolder, which instance() returns
    // until the caller lets it go; null, making none, while another lives.
    static std::unique_ptr<EOSWalletManager> makeInstance(const QString& dataFolder);

    // Reads dataFolder, creating it when nothing is there.
    explicit EOSWalletManager(const QString& dataFolder);
    // On the folder data under the working directory at construction.
    EOSWalletManager();
    // Clears the saved passwords no other copy holds; each wallet clears its
    // own keys.
    ~EOSWalletManager() override;
    EOSWalletManager(const EOSWalletManager&) = delete;
    EOSWalletManager& operator=(const EOSWalletManager&) = delete;

    // Fills the passwords from the file. A file that is not a regular file,
    // is too large, cannot be read or does not hold a JSON array is moved
    // aside and the store starts empty; the notice says so.
    PasswordsFileNotice loadPasswords();
    // What the construction's loadPasswords found.
    const PasswordsFileNotice& passwordsFileNotice() const;
    // Warns the user when the file cannot be written; the passwords stay in memory.
    void savePasswords();
    // "PW" and the WIF text of a new private key; empty when no key could be made.
    QString genPassword() const;

    // Returns the new wallet's password, which is not saved; the empty text
    // when the name is not valid or already taken, or no password could be
    // made (the user is told). A wallet whose file cannot be written is still
    // made, in memory, and the user is warned.
    QString create(const QString& name);
    // Holds the wallet of that file, locked, after looking at the file's
    // status only: its bytes are read when it is unlocked. False, with the
    // reason in error (empty when the file does not exist), when the file is
    // not a regular wallet file that could be read.
    bool open(const QString& fileName, QString* error = nullptr);
    // Returns one text per wallet file that was refused, naming it and why.
    QStringList openAll();
    void checkDefaultWallet(const QString& name);

    // False for a name not held.
    bool isLocked(const QString& name) const;
    void lock(const QString& name);
    void lockAll();
    // True when the named wallet is unlocked afterwards. When its file keeps
    // it locked (the file could not be read now, or is damaged), error
    // receives a sentence that names the wallet, the file and why; a wrong
    // password leaves error empty.
    bool unlock(const QString& name, const QString& password, QString* error = nullptr);
    // The WIF text of one key of an unlocked wallet, only for the wallet's
    // own password typed again; empty otherwise. Nothing is locked,
    // unlocked or saved.
    SecretText privateKeyFor(const QString& name, const QString& password, const QString& publicKey) const;
    // Adds the key of a reading to the named wallet as importKeys adds one
    // key: its public key is the reading's, not derived again. A reading that
    // is no key is left out, as a key missing a text is.
    KeysImport importKey(const QString& name, const PrivateKeyReading& reading);
    KeysImport importKeys(const QString& name, const std::vector<WalletKey>& keys) override;
    bool setLabels(const QString& name, const QMap<QString, QString>& byPublicKey) override;

    QMap<QString, EOSWallet> listKeys(wallet_state state) const;
    // (name, locked) in name order.
    QVector<QPair<QString, bool>> listWallets(wallet_state state) const;

    // Keeps the passwords saved from now on in keyring, and moves those of
    // the passwords file into it: once every one is stored there the file is
    // removed. Where no keyring answers, the file stays in use. Returns the
    // empty text, or a sentence saying why the file's passwords stay in it.
    QString useKeyring(std::unique_ptr<PasswordKeyring> keyring);
    // Saves in the keyring when one answers, else in the passwords file. A
    // keyring that answers but fails is not passed over for the file: the
    // user is told and the password is not saved.
    void addPasswords(const QString& name, const QString& password);
    // The keyring's password for the name, else the file's.
    QString getPassword(const QString& name) const;

    // Appends one signature: for the first required key, in the given order,
    // that an unlocked wallet holds and that decodes; none when no wallet does.
    void signTransaction(
        SignedTransaction& transaction, const std::vector<std::string>& requiredKeys, const TypeChainId& chainId) const;

    // The name of the first unlocked wallet, in name order, that holds the
    // key given in its "EOS" text; empty when none does.
    QString unlockedHolder(const QString& publicKey) const;

    QStringList unlockedPublicKeys() const override;
    QStringList lockedWalletNames() const override;
    std::string signDigest(const QString& publicKey, const Digest& digest) const override;

    const QString passwordPrefix = "PW";
    const QString walletFileExt = ".wallet";
    // The name a wallet gets when the user gives none.
    const QString defaultWalletName = "default";

private:
    QString passwordsFilePath() const;

    QString walletDir;
    QMap<QString, EOSWallet> wallets;
    QMap<QString, QString> passwords;
    PasswordsFileNotice passwordsNotice;
    std::unique_ptr<PasswordKeyring> keyring;

public:
    // Set once a wallet named "default" has been opened from its file.
    bool defaultWalletExists = false;
};
