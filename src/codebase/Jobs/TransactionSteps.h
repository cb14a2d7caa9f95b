#pragma once

#include "Jobs/NodeError.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

class SignedTransaction;
class TypeChainId;

// Steps the Push and Create-account jobs share.

// The public keys of every unlocked wallet, in wallet-name order and by key
// text within a wallet: the "available_keys" a node chooses from.
QJsonArray unlockedPublicKeys();

// The get_required_keys body: the unlocked wallets' keys and the
// transaction's JSON, indented.
QByteArray requiredKeysBody(SignedTransaction& transaction);

// The keys the node's "required_keys" names, in their "EOS" text, each once;
// empty, with the reason, when it names none or a text that is no public key.
QStringList namedRequiredKeys(const QJsonObject& requiredKeysReply, QString* reason);

// Empty when an unlocked wallet holds each key; else the keys no unlocked
// wallet holds and the wallets to unlock.
QString keysNotHeld(const QStringList& keys);

struct SignedBody {
    bool ok = false;
    // The push_transaction body.
    QByteArray body;
    QString reason;
};

// Signs the transaction over the chain id once with each key the node's
// "required_keys" names, in either text form, and returns the
// push_transaction body. When an unlocked wallet holds none of a key, nothing
// is signed and the reason names the key and the wallets to unlock.
SignedBody signEachAndPack(
    SignedTransaction& transaction, const QJsonObject& requiredKeysReply, const TypeChainId& chainId);

// What a push knows when the node refuses it: the keys that signed (those
// get_required_keys named), the chain id signed over, the expiration against
// the node's head block time, and the authorization the action declares.
JobKnowledge pushKnowledge(SignedTransaction& transaction, const QJsonObject& info, const QJsonObject& requiredKeys,
    const TypeChainId& chainId, const QString& authorization);
