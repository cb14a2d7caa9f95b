#pragma once

#include "Crypto/Sha512.h"

#include <QMap>
#include <QString>

// A wallet's decrypted container: the password digest it was written under
// and its key pairs, public key text to private key WIF text.
struct plain_keys {
    sha512 checksum;
    QMap<QString, QString> keys;
};
