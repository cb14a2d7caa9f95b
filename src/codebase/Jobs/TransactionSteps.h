#pragma once

#include <QByteArray>
#include <QJsonArray>

class SignedTransaction;

// Steps the Push and Create-account jobs share.

// The public keys of every unlocked wallet, in wallet-name order and by key
// text within a wallet: the "available_keys" a node chooses from.
QJsonArray unlockedPublicKeys();

// The get_required_keys body: the unlocked wallets' keys and the
// transaction's JSON, indented.
QByteArray requiredKeysBody(SignedTransaction& transaction);

// Signs the transaction with the first key of the node's "required_keys"
// that an unlocked wallet holds and returns the push_transaction body;
// empty when the reply names no key.
QByteArray signAndPack(SignedTransaction& transaction, const QByteArray& requiredKeysReply);
