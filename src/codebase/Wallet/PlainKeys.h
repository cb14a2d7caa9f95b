#pragma once

#include "Crypto/SecretBytes.h"
#include "Crypto/Sha512.h"

#include <QMap>
#include <QString>

// A wallet's decrypted container: the password digest it was written under,
// its key pairs, public key text to private key WIF text, and what the user
// should know of some keys, public key text to label.
struct plain_keys {
    sha512 checksum;
    QMap<QString, SecretText> keys;
    QMap<QString, QString> labels = QMap<QString, QString>();
};
