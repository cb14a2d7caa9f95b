#pragma once

#include "Wallet/KeyKeeper.h"
#include "Wallet/WalletKey.h"

#include <QString>

// What making a key pair in a wallet came to.
struct NewKeyPair {
    // The new key's "EOS" text; empty when the random source gave no key,
    // and nothing was stored.
    QString publicKey;
    // How the wallet took it, as an import of one key.
    KeysImport stored;
};

// Makes a fresh key pair and adds it to the named wallet as an import adds
// one: refused for a locked wallet or a name not held; saved, or held until
// the process ends with the reason its file could not be written. The
// private key goes only to the wallet.
NewKeyPair makeKeyPair(KeyKeeper& keeper, const QString& wallet);
