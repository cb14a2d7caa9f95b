/*
 * Creates the wallet and imports the keys straight away, with no unlock call in between.
 */
#include "support/UnlockedWallet.h"

#include "Wallet/EOSWalletManager.h"

QString unlockedWallet(const QString& name, const QStringList& wifs)
{
    EOSWalletManager* manager = EOSWalletManager::instance();
    const QString password = manager->create(name);
    for (const QString& wif : wifs)
        manager->importKey(name, wif);
    return password;
}
