#pragma once

#include <QString>

class KeySigner;
class NodeAddress;

// A new account made by eosio whose owner and active keys are the
// development key, which the signer must hold unlocked. On a chain with the
// system contract (today's profile) eosio buys it ramBytes of RAM and, with
// tokens, sends it 100.0000 SYS to buy more with. False, with the node's
// reason warned, when the push fails.
bool createDevAccount(const KeySigner& signer, const NodeAddress& node, const QString& name, int ramBytes,
    bool systemContract, bool tokens = true);
