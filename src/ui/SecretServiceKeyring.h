#pragma once

#include "Wallet/PasswordKeyring.h"

#include <QString>

// The desktop's Secret Service keyring (gnome-keyring, KWallet), reached
// through QtKeychain on the D-Bus session bus. Each wallet of a data folder
// has its own entry, named by the folder and the wallet name. Nothing is
// ever kept in plain text: QtKeychain's fallback to a settings file is off.
class SecretServiceKeyring : public PasswordKeyring {
public:
    explicit SecretServiceKeyring(const QString& dataFolder);

    Reply read(const QString& walletName) override;
    Reply write(const QString& walletName, const QString& password) override;

    // How long a request may take before it counts as failed: the keyring
    // may ask the user to unlock it first.
    static constexpr int answerMs = 60000;

private:
    QString entryName(const QString& walletName) const;

    QString folder;
};
