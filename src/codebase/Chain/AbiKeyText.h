#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// secp256k1 (K1) public keys and signatures in their text forms. A public
// key reads as legacy "EOS" + Base58(key, RIPEMD-160(key)[0..4]) or as
// "PUB_K1_" + Base58(key, RIPEMD-160(key + "K1")[0..4]); a signature as
// "SIG_K1_" + Base58(signature, RIPEMD-160(signature + "K1")[0..4]).
// Other curves (R1, WA) are refused with a reason saying so.

constexpr int ABI_PUBLIC_KEY_BYTES = 33;
constexpr int ABI_SIGNATURE_BYTES = 65;

bool publicKeyFromText(QStringView text, QByteArray& key, QString& problem);
// The "PUB_K1_" form, as the Antelope library writes keys.
QString publicKeyToText(const QByteArray& key);
bool signatureFromText(QStringView text, QByteArray& signature, QString& problem);
QString signatureToText(const QByteArray& signature);
