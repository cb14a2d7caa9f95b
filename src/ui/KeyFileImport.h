#pragma once

#include <QString>

class EOSWalletManager;

// Imports the private keys of a key file (one WIF or PVT_K1_ text a line)
// into an unlocked wallet: every line is checked first, and a file with any
// line that is no key imports nothing. Tells the user the outcome in a box,
// naming lines by number and never showing a key text. Returns whether the
// keys were added.
bool importKeyFile(EOSWalletManager& wallets, const QString& walletName, const QString& path);

// Why keys cannot go into a locked wallet, and what to do.
QString lockedWalletText(const QString& walletName);
