/*
 * Makes a secret UTF-8 copy of a plain key text, reads the key from it and imports it, counting
 * exactly one added key as success.
 */
#include "support/KeyText.h"

#include "Wallet/EOSWalletManager.h"
#include "Wallet/SecretStrings.h"

PrivateKeyReading keyReading(const QString& text)
{
    return read_private_key_text(viewOf(secretUtf8(text)));
}

bool importKeyText(EOSWalletManager& wallets, const QString& name, const QString& text)
{
    const KeysImport status = wallets.importKey(name, keyReading(text));
    return status.outcome == KeysImport::Outcome::saved && status.added == 1;
}
