#pragma once

#include "Crypto/SecretBytes.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <string>

// Private keys and passwords reach the wallet as Qt and standard strings.
// These overwrite such a string's characters before it is released. A Qt
// string whose buffer is shared with another copy is left alone: the copy
// still needs it, and the last holder to let go of it is the one that can
// clear it.

void cleanseString(QString& text);
void cleanseString(QByteArray& text);
void cleanseString(std::string& text);
// Every value of a map held by no other copy.
void cleanseValues(QMap<QString, QString>& map);

// The private key bytes of a WIF text, with no unclear copy of the text left
// behind; empty as eos_key::get_private_key_by_wif.
SecretBytes privateKeyOfWif(const QString& wif);
// The public key text of a WIF text, likewise; empty as
// eos_key::get_eos_public_key_by_wif.
QString publicKeyOfWif(const QString& wif);
