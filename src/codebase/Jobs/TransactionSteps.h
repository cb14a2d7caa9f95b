#pragma once

#include "Jobs/NodeError.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

class KeySigner;
class SignedTransaction;
class TypeChainId;

// Steps of the signing job.

// The public keys of every unlocked wallet, in wallet-name order and by key
// text within a wallet: the "available_keys" a node chooses from.
QJsonArray unlockedPublicKeys(const KeySigner& signer);

// The get_required_keys body: the unlocked wallets' keys and the
// transaction's JSON, indented.
QByteArray requiredKeysBody(const KeySigner& signer, SignedTransaction& transaction);

// The keys the node's "required_keys" names, in their "EOS" text, each once;
// empty, with the reason, when it names none or a text that is no public key.
QStringList namedRequiredKeys(const QJsonObject& requiredKeysReply, QString* reason);

// Empty when an unlocked wallet holds each key; else the keys no unlocked
// wallet holds and the wallets to unlock.
QString keysNotHeld(const KeySigner& signer, const QStringList& keys);

struct SignedBody {
    bool ok = false;
    // The push_transaction body.
    QByteArray body;
    QString reason;
};

// Signs the transaction over the chain id once with each key, every one
// held by an unlocked wallet (keysNotHeld said so), and returns the
// push_transaction body.
SignedBody signWithKeys(
    const KeySigner& signer, SignedTransaction& transaction, const QStringList& keys, const TypeChainId& chainId);

// The transaction's id as nodes name it: the SHA-256 of its bytes, in
// lower-case hexadecimal.
QString transactionId(const SignedTransaction& transaction);

// What a push knows when the node refuses it: the keys that signed (those
// get_required_keys named), the chain id signed over, the expiration against
// the node's head block time, and the authorization the action declares.
JobKnowledge pushKnowledge(const SignedTransaction& transaction, const QJsonObject& info,
    const QStringList& requiredKeys, const TypeChainId& chainId, const QString& authorization);
