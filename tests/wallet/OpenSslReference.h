#pragma once

#include <QByteArray>

// Independent references for what the wallet store writes and signs.
namespace openssl {

QByteArray sha256(const QByteArray& data);
QByteArray sha512(const QByteArray& data);
// AES-128-CBC over whole blocks, no padding.
QByteArray aes128CbcEncrypt(const QByteArray& key, const QByteArray& iv, const QByteArray& blocks);
QByteArray aes128CbcDecrypt(const QByteArray& key, const QByteArray& iv, const QByteArray& blocks);
// The value of a Base58 text, right-aligned in size bytes; empty when it does not fit.
QByteArray base58Decode(const QByteArray& text, int size);
// Whether the 64-byte r, s verify over the 32-byte digest for the public key
// of the 32-byte private key on secp256k1.
bool verifySecp256k1(const QByteArray& privateKey, const QByteArray& digest, const QByteArray& rs);

} // namespace openssl
