#pragma once

#include <QString>

// The public development key pair, which the simulated node gives eosio and
// eosio.token at genesis.
extern const QString devPrivateKey;
extern const QString devPublicKey;
