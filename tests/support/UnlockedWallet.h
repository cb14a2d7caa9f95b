#pragma once

#include <QString>
#include <QStringList>

class EOSWalletManager;

// A new wallet of the store, left unlocked, holding the given private keys;
// returns its password.
QString unlockedWallet(EOSWalletManager& wallets, const QString& name, const QStringList& wifs);
