#include "support/UnlockedWallet.h"

#include "Wallet/EOSWalletManager.h"

QString unlockedWallet(EOSWalletManager& wallets, const QString& name, const QStringList& wifs)
{
    const QString password = wallets.create(name);
    for (const QString& wif : wifs)
        wallets.importKey(name, wif);
    return password;
}
