#pragma once

#include "Wallet/EOSWallet.h"
#include "Wallet/WalletState.h"

#include <QMap>
#include <QPair>
#include <QString>
#include <QVector>

#include <string>
#include <vector>

class SignedTransaction;
class TypeChainId;

// Owns every wallet of the process by name: finds wallet files in the
// folder data under the working directory, creates wallets with generated
// passwords, locks, unlocks, imports keys, keeps the passwords the user chose
// to save (file "password" there) and signs with the keys of unlocked
// wallets. Names are compared exactly. Operations on a name it does not hold
// do nothing.
class EOSWalletManager {
public:
    // The process's manager, made on the first call.
    static EOSWalletManager* instance();

    // Reads the data folder of the working directory at the time of
    // construction, creating it when nothing is there. The application uses
    // instance(); a manager of its own serves tests.
    EOSWalletManager();
    // Clears the saved passwords no other copy holds; each wallet clears its
    // own keys.
    ~EOSWalletManager();
    EOSWalletManager(const EOSWalletManager&) = delete;
    EOSWalletManager& operator=(const EOSWalletManager&) = delete;

    void loadPasswords();
    // Warns the user when the file cannot be written; the passwords stay in memory.
    void savePasswords();
    // "PW" and the WIF text of a new private key; empty when no key could be made.
    QString genPassword() const;

    // Returns the new wallet's password, which is not saved; the empty text
    // when the name is not valid or already taken, or no password could be
    // made (the user is told). A wallet whose file cannot be written is still
    // made, in memory, and the user is warned.
    QString create(const QString& name);
    void open(const QString& fileName);
    void openAll();
    void checkDefaultWallet(const QString& name);

    // False for a name not held.
    bool isLocked(const QString& name) const;
    void lock(const QString& name);
    void lockAll();
    void unlock(const QString& name, const QString& password);
    // True when the named wallet is unlocked and the key is stored in it and
    // in its file.
    bool importKey(const QString& name, const QString& wif);

    QMap<QString, EOSWallet> listKeys(wallet_state state) const;
    // (name, locked) in name order.
    QVector<QPair<QString, bool>> listWallets(wallet_state state) const;

    void addPasswords(const QString& name, const QString& password);
    QString getPassword(const QString& name) const;

    // Appends one signature: for the first required key, in the given order,
    // that an unlocked wallet holds and that decodes; none when no wallet does.
    void signTransaction(
        SignedTransaction& transaction, const std::vector<std::string>& requiredKeys, const TypeChainId& chainId) const;

    const QString passwordPrefix = "PW";
    const QString walletFileExt = ".wallet";
    // The name a wallet gets when the user gives none.
    const QString defaultWalletName = "default";

private:
    QString passwordsFilePath() const;

    QString walletDir;
    QMap<QString, EOSWallet> wallets;
    QMap<QString, QString> passwords;

public:
    // Set once a wallet named "default" has been opened from its file.
    bool defaultWalletExists = false;
};
