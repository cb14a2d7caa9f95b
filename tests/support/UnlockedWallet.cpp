/*
 * Creates the wallet first, because importKeyText finds it by name, then imports the keys in the
 * order given.
 */
#include "support/UnlockedWallet.h"

#include "Wallet/EOSWalletManager.h"
#include "support/KeyText.h"

QString unlockedWallet(EOSWalletManager& wallets, const QString& name, const QStringList& wifs)
{
    const QString password = wallets.create(name);
    for (const QString& wif : wifs)
        importKeyText(wallets, name, wif);
    return password;
}
