#pragma once

#include "Crypto/PrivateKeyText.h"

#include <QString>

class EOSWalletManager;

// A private key text (WIF or "PVT_K1_") read as the import dialog reads it.
PrivateKeyReading keyReading(const QString& text);
// Imports the key of a text into the named wallet: true when it was added
// and the wallet's file written.
bool importKeyText(EOSWalletManager& wallets, const QString& name, const QString& text);
