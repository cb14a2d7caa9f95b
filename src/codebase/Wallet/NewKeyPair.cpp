/*
 * Generates one key pair and stores it through the keeper's import.
 */
#include "Wallet/NewKeyPair.h"

#include "Crypto/EosKey.h"

NewKeyPair makeKeyPair(KeyKeeper& keeper, const QString& wallet)
{
    const eos_key key;
    // Returning here keeps an empty key from reaching importKeys.
    if (key.eos_public_key.empty())
        return {};
    const QString publicKey = QString::fromStdString(key.eos_public_key);
    return {publicKey, keeper.importKeys(wallet, {{publicKey, key.wif_private_key}})};
}
