#pragma once

#include "Crypto/SecretBytes.h"

#include <QString>
#include <QVector>

// A key pair as a wallet stores it: the "EOS" public key text, the private
// key's WIF text (which clears itself) and, when it has one, what the user
// should know of it.
struct WalletKey {
    QString publicKey;
    SecretText wif;
    QString label = QString();
};

// What adding many keys to a wallet came to.
struct KeysImport {
    enum class Outcome {
        // Every key given is held and in the wallet's file.
        saved,
        // The new keys are held but the file could not be written: saveError says why.
        notSaved,
        // The wallet is locked, or not there; nothing was added.
        refused,
    };
    Outcome outcome = Outcome::refused;
    int added = 0;
    // The positions, among the keys given, of those left out: the wallet held
    // their public key already (or the key is missing a text).
    QVector<int> leftOut;
    QString saveError;
};
